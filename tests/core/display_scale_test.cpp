#include "core/display_scale.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

TEST(DisplayScale, LayoutLengthsOnScreen) {
  struct Case {
    std::uint32_t dpi;
    std::int32_t layout, screen;
  };
  const Case cases[] = {
      {96, 706, 706},   {96, 402, 402},   {144, 706, 1059}, {144, 402, 603}, {192, 706, 1412},
      {192, 402, 804},  {120, 706, 883},  // 882.5: the half rounds up
      {144, 25, 38},    {144, -68, -102}, {144, -55, -83},  // halves round away from zero
      {0, 706, 706},                                       // no answer: the layout's own scale
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayScale(c.dpi).ToScreen(c.layout), c.screen) << c.dpi << " " << c.layout;
}

TEST(DisplayScale, ScreenPixelsHitTheLayoutPixelTheyLieIn) {
  const DisplayScale s150(144), s200(192);
  // A 60 x 20 button at (210, 283) covers screen (315, 424.5) to (405, 454.5) at 150 %.
  EXPECT_EQ(s150.ToLayout(314), 209);
  EXPECT_EQ(s150.ToLayout(315), 210);
  EXPECT_EQ(s150.ToLayout(316), 211);  // its centre 316.5 is layout 211.0
  EXPECT_EQ(s150.ToLayout(317), 211);
  EXPECT_EQ(s200.ToLayout(0), 0);
  EXPECT_EQ(s200.ToLayout(1), 0);
  EXPECT_EQ(s200.ToLayout(1411), 705);
  EXPECT_EQ(s200.ToLayout(-1), -1);  // left of the window, not on its first column
  EXPECT_EQ(DisplayScale().ToLayout(123), 123);
  // A screen pixel whose centre lies inside a scaled rectangle maps back inside
  // the layout rectangle, and one whose centre lies outside maps outside.
  for (std::uint32_t dpi : {120u, 144u, 168u, 192u, 240u}) {
    const DisplayScale s(dpi);
    const SkinRect r = s.Cover(SkinRect{150, 282, 60, 20});
    for (std::int32_t x = r.x - 2; x < r.x + r.width + 2; ++x) {
      const double centre = (x + 0.5) * 96.0 / dpi;
      if (centre == 150.0 || centre == 210.0) continue;  // on an edge: either side is right
      const bool inside = centre > 150.0 && centre < 210.0;
      const std::int32_t layout = s.ToLayout(x);
      EXPECT_EQ(layout >= 150 && layout < 210, inside) << dpi << " " << x;
    }
  }
}

TEST(DisplayScale, CoverTakesInEveryPartlyCoveredPixel) {
  struct Case {
    std::uint32_t dpi;
    SkinRect layout, screen;
  };
  const Case cases[] = {
      {96, {140, 306, 421, 50}, {140, 306, 421, 50}},
      {192, {140, 306, 421, 50}, {280, 612, 842, 100}},
      {144, {103, 355, 500, 30}, {154, 532, 751, 46}},  // 154.5 .. 904.5, 532.5 .. 577.5
      {144, {-5, -3, 2, 2}, {-8, -5, 4, 4}},           // -7.5 .. -4.5, -4.5 .. -1.5
      {144, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SkinRect r = DisplayScale(c.dpi).Cover(c.layout);
    EXPECT_EQ(r.x, c.screen.x) << c.dpi;
    EXPECT_EQ(r.y, c.screen.y) << c.dpi;
    EXPECT_EQ(r.width, c.screen.width) << c.dpi;
    EXPECT_EQ(r.height, c.screen.height) << c.dpi;
  }
}

TEST(ArtworkSet, TheSmallestSetAtLeastAsLargeAsTheScale) {
  struct Case {
    std::uint32_t dpi;
    ArtworkSet set;
  };
  const Case cases[] = {
      {72, ArtworkSet::Percent100},  {96, ArtworkSet::Percent100},  {97, ArtworkSet::Percent150},
      {120, ArtworkSet::Percent150}, {144, ArtworkSet::Percent150}, {145, ArtworkSet::Percent200},
      {192, ArtworkSet::Percent200}, {288, ArtworkSet::Percent200},  // nothing larger to take
  };
  for (const Case& c : cases) EXPECT_EQ(ArtworkSetFor(DisplayScale(c.dpi)), c.set) << c.dpi;
  // The scale read back from a rotated transform is a hair off 1.5 or 2.
  EXPECT_EQ(ArtworkSetFor(1.5000001f), ArtworkSet::Percent150);
  EXPECT_EQ(ArtworkSetFor(1.9999998f), ArtworkSet::Percent200);
  EXPECT_EQ(ArtworkSetFor(0.9999999f), ArtworkSet::Percent100);
}

TEST(ArtworkSet, NumberedByHundreds) {
  EXPECT_EQ(ArtworkResourceId(200, ArtworkSet::Percent100), 200u);
  EXPECT_EQ(ArtworkResourceId(200, ArtworkSet::Percent150), 300u);
  EXPECT_EQ(ArtworkResourceId(239, ArtworkSet::Percent200), 439u);
  EXPECT_EQ(SmallerArtworkSet(ArtworkSet::Percent200), ArtworkSet::Percent150);
  EXPECT_EQ(SmallerArtworkSet(ArtworkSet::Percent150), ArtworkSet::Percent100);
  EXPECT_EQ(SmallerArtworkSet(ArtworkSet::Percent100), ArtworkSet::Percent100);
  EXPECT_EQ(ArtworkSetScale(ArtworkSet::Percent150), 1.5f);
}

}  // namespace
}  // namespace touch
