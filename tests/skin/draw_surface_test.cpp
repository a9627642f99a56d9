/*
 * Checks the pixels of a drawing surface after filling and erasing, at the base size of 706 by 402
 * and at larger display scales. Callers give rectangles in layout units, while Pixel, Scan and the
 * surface's size work in screen pixels. Erasing copies from a background surface into the frame,
 * so those tests fill the background first and then look at what reached the frame.
 */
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
    // The inner block ends the graphics object before the pixels are read.
    UniqueGraphics g = s.MakeGraphics();
    ASSERT_TRUE(g);
    UniqueBrush half = MakeSolidBrush(0x80FF0000u);
    Gdiplus::DllExports::GdipFillRectangleI(g.get(), half.get(), 0, 0, 3, 2);
  }
  // Row 0 is the top row; red at alpha 128 is stored premultiplied.
  EXPECT_EQ(s.Pixel(0, 0), 0x80800000u);
  // The fill covers x 0 to 2 and y 0 to 1, so this is its last pixel and the next two checks lie
  // just outside.
  EXPECT_EQ(s.Pixel(2, 1), 0x80800000u);
  EXPECT_EQ(s.Pixel(3, 0), 0u);
  EXPECT_EQ(s.Pixel(0, 2), 0u);
  // Coordinates outside the surface read as 0.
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
  // With true, Scan counts outside the rectangle: nothing else was copied.
  EXPECT_EQ(Scan(t.s.frame, SkinRect{100, 50, 20, 10}, true).count, 0);
  EraseWholeFrame(t.s);
  EXPECT_EQ(t.s.frame.Pixel(705, 401), 0xFF112233u);
  EXPECT_EQ(t.s.frame.Pixel(0, 0), 0xFF112233u);
}

}  // namespace
}  // namespace touch

namespace touch {
namespace {

using namespace test;

TEST(DrawSurface, ScaledSurfacesDrawAndEraseInLayoutUnits) {
  struct Case {
    std::uint32_t dpi;
    std::int32_t width, height;
    SkinRect fill;    // screen pixels of the layout rectangle (4, 2, 3, 2), filled
    SkinRect erased;  // screen pixels that erasing layout (101, 51, 20, 10) copies
  };
  // At 144 dpi the scale is 1.5. The fill runs from x 6 to 10.5, and the half-covered column
  // counts, giving width 5. Erasing rounds outwards: 151.5 to 181.5 becomes 151 to 182, width 31,
  // and 76.5 to 91.5 becomes 76 to 92, height 16.
  const Case cases[] = {
      {96, 706, 402, {4, 2, 3, 2}, {101, 51, 20, 10}},
      {144, 1059, 603, {6, 3, 5, 3}, {151, 76, 31, 16}},  // (151.5, 76.5) to (181.5, 91.5)
      {192, 1412, 804, {8, 4, 6, 4}, {202, 102, 40, 20}},
  };
  for (const Case& c : cases) {
    TestSurfaces t{DisplayScale(c.dpi)};
    EXPECT_EQ(t.s.frame.width(), c.width);
    EXPECT_EQ(t.s.frame.height(), c.height);
    EXPECT_EQ(ArtworkFor(&t.s), ArtworkSetFor(DisplayScale(c.dpi)));
    {
      UniqueGraphics g = t.s.frame.MakeGraphics();
      ASSERT_TRUE(g);
      UniqueBrush red = MakeSolidBrush(0xFFFF0000u);
      Gdiplus::DllExports::GdipFillRectangleI(g.get(), red.get(), 4, 2, 3, 2);
    }
    const PixelStats filled = Scan(t.s.frame, SkinRect{0, 0, c.width, c.height});
    EXPECT_EQ(filled.left, c.fill.x) << c.dpi;
    EXPECT_EQ(filled.top, c.fill.y) << c.dpi;
    EXPECT_EQ(filled.right, c.fill.x + c.fill.width - 1) << c.dpi;
    EXPECT_EQ(filled.bottom, c.fill.y + c.fill.height - 1) << c.dpi;

    // Fresh surfaces keep the red fill out of the count of copied pixels.
    TestSurfaces e{DisplayScale(c.dpi)};
    e.FillBackground(0xFF112233u);
    EraseFromBackground(e.s, SkinRect{101, 51, 20, 10});
    const PixelStats copied = Scan(e.s.frame, SkinRect{0, 0, c.width, c.height});
    EXPECT_EQ(copied.count, c.erased.width * c.erased.height) << c.dpi;
    EXPECT_EQ(copied.left, c.erased.x) << c.dpi;
    EXPECT_EQ(copied.top, c.erased.y) << c.dpi;
    EraseWholeFrame(e.s);
    EXPECT_EQ(e.s.frame.Pixel(c.width - 1, c.height - 1), 0xFF112233u) << c.dpi;
  }
}

}  // namespace
}  // namespace touch
