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

namespace touch {
namespace {

using namespace test;

TEST(SkinImage, LoadedFromTheSetAskedForInLayoutUnits) {
  struct Case {
    std::uint16_t image;
    ArtworkSet asked, got;
  };
  const Case cases[] = {
      {kSets, ArtworkSet::Percent100, ArtworkSet::Percent100},
      {kSets, ArtworkSet::Percent150, ArtworkSet::Percent150},
      {kSets, ArtworkSet::Percent200, ArtworkSet::Percent200},
      {kSolid, ArtworkSet::Percent200, ArtworkSet::Percent100},  // no larger set: the picture it has
  };
  for (const Case& c : cases) {
    auto image = LoadSkinImage(c.image, c.asked);
    ASSERT_NE(image, nullptr) << c.image;
    EXPECT_EQ(image->set(), c.got) << c.image << " " << int(c.asked);
    EXPECT_EQ(image->Width(), 8) << c.image << " " << int(c.asked);
    EXPECT_EQ(image->Height(), 8) << c.image << " " << int(c.asked);
  }
  EXPECT_EQ(LoadSkinImage(kMissing, ArtworkSet::Percent200), nullptr);
}

// The set a picture is drawn from follows the scale of the surface it is drawn
// on, whichever set it was loaded from: red 100 %, green 150 %, blue 200 %.
TEST(SkinImage, DrawnFromTheSmallestSetAtLeastAsLargeAsTheScale) {
  struct Case {
    std::uint32_t dpi;
    std::uint32_t colour;
    SkinRect screen;  // where layout (11, 20, 8, 8) lands, on whole pixels
    bool oneToOne;    // the set's pixels land on screen pixels one for one
  };
  const Case cases[] = {
      {96, 0xFFFF0000u, {11, 20, 8, 8}, true},
      {120, 0xFF00FF00u, {14, 25, 10, 10}, false},  // 13.75 .. 23.75: the 150 % picture brought down
      {144, 0xFF00FF00u, {17, 30, 12, 12}, true},   // 16.5 .. 28.5, laid on whole pixels
      {192, 0xFF0000FFu, {22, 40, 16, 16}, true},
      {288, 0xFF0000FFu, {33, 60, 24, 24}, false},  // nothing larger than 200 %: scaled up from it
  };
  for (const Case& c : cases) {
    for (ArtworkSet loaded : {ArtworkSet::Percent100, ArtworkSet::Percent200}) {
      TestSurfaces t{DisplayScale(c.dpi)};
      auto image = LoadSkinImage(kSets, loaded);
      ASSERT_NE(image, nullptr);
      {
        UniqueGraphics g = t.s.frame.MakeGraphics();
        UniqueImageAttributes fade = MakeFadeAttributes(1.0f);
        DrawImageFaded(g.get(), image.get(), fade.get(), SkinRect{11, 20, 8, 8}, 0, 0);
      }
      const SkinRect& r = c.screen;
      EXPECT_EQ(t.s.frame.Pixel(r.x + r.width / 2, r.y + r.height / 2), c.colour) << c.dpi << " " << int(loaded);
      EXPECT_EQ(Scan(t.s.frame, r, true).count, 0) << c.dpi << " " << int(loaded);
      if (!c.oneToOne) continue;
      // One for one: every pixel of the rectangle is the picture's own, corners too.
      EXPECT_EQ(t.s.frame.Pixel(r.x, r.y), c.colour) << c.dpi << " " << int(loaded);
      EXPECT_EQ(t.s.frame.Pixel(r.x + r.width - 1, r.y + r.height - 1), c.colour) << c.dpi << " " << int(loaded);
      EXPECT_EQ(Scan(t.s.frame, r).count, r.width * r.height) << c.dpi;
    }
  }
}

TEST(SkinImage, PartOfAPictureComesFromTheSameSpotOfItsSet) {
  // The right half of the picture (layout source x 4, 4 x 4) drawn at layout (100, 10).
  struct Case {
    std::uint32_t dpi;
    std::uint32_t colour;  // the right half's colour in the set drawn from
    SkinRect screen;
  };
  const Case cases[] = {
      {96, 0xFF00FF00u, {100, 10, 4, 4}},
      {144, 0xFF00FF00u, {150, 15, 6, 6}},  // no 150 % set: from the 100 % one
      {192, 0xFFFFFFFFu, {200, 20, 8, 8}},  // source x 8 of the 200 % picture
  };
  for (const Case& c : cases) {
    TestSurfaces t{DisplayScale(c.dpi)};
    auto image = LoadSkinImage(kHalves, ArtworkSetFor(DisplayScale(c.dpi)));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 8);
    {
      UniqueGraphics g = t.s.frame.MakeGraphics();
      UniqueImageAttributes fade = MakeFadeAttributes(1.0f);
      DrawImageFaded(g.get(), image.get(), fade.get(), SkinRect{100, 10, 4, 4}, 4, 0);
    }
    const SkinRect& r = c.screen;
    EXPECT_EQ(t.s.frame.Pixel(r.x + r.width / 2, r.y + r.height / 2), c.colour) << c.dpi;
    EXPECT_EQ(Scan(t.s.frame, r, true).count, 0) << c.dpi;
  }
}

}  // namespace
}  // namespace touch
