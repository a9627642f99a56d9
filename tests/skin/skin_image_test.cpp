#include "skin/skin_image.h"

#include <gtest/gtest.h>

#include "skin_test_support.h"

namespace touch {
namespace {

using namespace test;

TEST(SkinImage, LoadingOutcomes) {
  EXPECT_EQ(LoadSkinImage(kMissing), nullptr);

  auto garbage = LoadSkinImage(kGarbage);  // exists without a handle, size 0 x 0
  ASSERT_NE(garbage, nullptr);
  EXPECT_EQ(garbage->get(), nullptr);
  EXPECT_NE(garbage->status(), Gdiplus::Ok);
  EXPECT_EQ(garbage->Width(), 0);
  EXPECT_EQ(garbage->Height(), 0);

  auto band = LoadSkinImage(kBand);
  ASSERT_NE(band, nullptr);
  ASSERT_NE(band->get(), nullptr);
  EXPECT_EQ(band->Width(), 421);
  EXPECT_EQ(band->Height(), 4);
}

TEST(SkinImage, FadeAtPageAlpha) {
  struct Case {
    std::uint16_t image;
    std::uint8_t alpha;
    std::uint32_t expected;  // premultiplied
    int tolerance;
  };
  const Case cases[] = {
      {kSolid, 255, 0xFF3366CCu, 0},  // unchanged
      {kHalf, 255, 0x99000099u, 1},   // its own alpha kept
      {kSolid, 0, 0x00000000u, 0},    // invisible
      {kSolid, 51, 0x330A1429u, 2},   // a fifth
  };
  for (const auto& c : cases) {
    TestSurfaces t;
    auto image = LoadSkinImage(c.image);
    ASSERT_NE(image, nullptr);
    {
      UniqueGraphics g = t.s.frame.MakeGraphics();
      ASSERT_TRUE(g);
      UniqueImageAttributes fade = MakeFadeAttributes(FadeFactor(c.alpha));
      DrawImageFaded(g.get(), image.get(), fade.get(), SkinRect{10, 20, 8, 8}, 0, 0);
    }
    for (const auto& [x, y] : {std::pair{10, 20}, std::pair{17, 27}, std::pair{13, 24}}) {
      const std::uint32_t p = t.s.frame.Pixel(x, y);
      EXPECT_NEAR(AlphaOf(p), AlphaOf(c.expected), c.tolerance) << c.image << "@" << int(c.alpha) << std::hex << " " << p;
      EXPECT_NEAR(RedOf(p), RedOf(c.expected), c.tolerance) << c.image << "@" << int(c.alpha);
      EXPECT_NEAR(GreenOf(p), GreenOf(c.expected), c.tolerance) << c.image << "@" << int(c.alpha);
      EXPECT_NEAR(BlueOf(p), BlueOf(c.expected), c.tolerance) << c.image << "@" << int(c.alpha);
    }
    // Nothing around the destination rectangle.
    EXPECT_EQ(Scan(t.s.frame, SkinRect{10, 20, 8, 8}, true).count, 0);
  }
}

}  // namespace
}  // namespace touch
