#include "skin/draw_surface.h"

#include <gtest/gtest.h>

#include "skin/skin_font.h"
#include "skin_test_support.h"

namespace touch {
namespace {

using namespace test;

TEST(DrawSurface, TransparentTopDownWithRealAlpha) {
  DrawSurface s;
  ASSERT_TRUE(s.Create());
  EXPECT_EQ(s.width(), 706);
  EXPECT_EQ(s.height(), 402);
  EXPECT_EQ(Scan(s, SkinRect{0, 0, 706, 402}).count, 0);
  {
    UniqueGraphics g = s.MakeGraphics();
    ASSERT_TRUE(g);
    UniqueBrush half = MakeSolidBrush(0x80FF0000u);
    Gdiplus::DllExports::GdipFillRectangleI(g.get(), half.get(), 0, 0, 3, 2);
  }
  // Row 0 is the top row; red at alpha 128 is stored premultiplied.
  EXPECT_EQ(s.Pixel(0, 0), 0x80800000u);
  EXPECT_EQ(s.Pixel(2, 1), 0x80800000u);
  EXPECT_EQ(s.Pixel(3, 0), 0u);
  EXPECT_EQ(s.Pixel(0, 2), 0u);
  EXPECT_EQ(s.Pixel(-1, 0), 0u);
  EXPECT_EQ(s.Pixel(706, 0), 0u);
  s.Release();
  EXPECT_EQ(s.dc(), nullptr);
  EXPECT_EQ(s.bits(), nullptr);
}

TEST(DrawSurface, EraseCopiesOnlyTheRectangle) {
  TestSurfaces t;
  t.FillBackground(0xFF112233u);
  EraseFromBackground(t.s, SkinRect{100, 50, 20, 10});
  EXPECT_EQ(t.s.frame.Pixel(100, 50), 0xFF112233u);
  EXPECT_EQ(t.s.frame.Pixel(119, 59), 0xFF112233u);
  EXPECT_EQ(Scan(t.s.frame, SkinRect{100, 50, 20, 10}, true).count, 0);
  EraseWholeFrame(t.s);
  EXPECT_EQ(t.s.frame.Pixel(705, 401), 0xFF112233u);
  EXPECT_EQ(t.s.frame.Pixel(0, 0), 0xFF112233u);
}

}  // namespace
}  // namespace touch
