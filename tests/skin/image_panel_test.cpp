/*
 * Checks ImagePanel by the pixels it leaves: a base picture with an overlay laid over it. Setup
 * loads the base and SetOverlay the second picture, the tests then set the logic state that Draw
 * reads, and Scan shows what reached the frame. Failed loads are followed through to the draw as
 * well.
 */
#include "skin/image_panel.h"

#include <gtest/gtest.h>

#include "skin_test_support.h"

namespace touch {
namespace {

using namespace test;

constexpr std::uint32_t kRed = 0xFFFF0000u, kLime = 0xFF00FF00u, kBlue = 0xFF0000FFu;

TEST(ImagePanel, WaitingBarBandWrapsAround) {
  struct Case {
    int shift;
    int redX;  // where the band's first column lands
  };
  // The red column lands at 140 + shift. At 420 that is 560, the last of the 421 columns, and the
  // lime pushed off the right fills 140 to 559.
  const Case cases[] = {{0, 140}, {3, 143}, {420, 560}};
  for (const auto& c : cases) {
    TestSurfaces t;
    ImagePanel bar(&t.s);
    ASSERT_TRUE(bar.Setup(140, 306, kBand));
    ASSERT_TRUE(bar.SetOverlay(kOverlay, 0, 23));
    bar.logic().shift = c.shift;
    bar.Draw(255, true);
    for (int x = 140; x < 561; ++x) {
      // The overlay's offset of 23 moves the 4-row band to rows 329 to 332, so its first and last
      // rows are read.
      EXPECT_EQ(t.s.frame.Pixel(x, 329), x == c.redX ? kRed : kLime) << c.shift << " x " << x;
      EXPECT_EQ(t.s.frame.Pixel(x, 332), x == c.redX ? kRed : kLime) << c.shift << " x " << x;
    }
    EXPECT_EQ(t.s.frame.Pixel(140, 306), kBlue);  // the overlay's top row over it all
    EXPECT_EQ(t.s.frame.Pixel(560, 306), kBlue);
    EXPECT_EQ(Scan(t.s.frame, bar.rect(), true).count, 0) << c.shift;
  }
}

TEST(ImagePanel, MissingImages) {
  TestSurfaces t;
  ImagePanel panel(&t.s);
  EXPECT_FALSE(panel.Setup(140, 306, kMissing));
  EXPECT_TRUE(panel.SetOverlay(kOverlay, 0, 23));
  panel.Draw(255, true);  // an overlay without a base draws nothing
  EXPECT_EQ(Scan(t.s.frame, SkinRect{0, 0, 706, 402}).count, 0);

  // Never drawn, so the frame these panels share is still blank for the last check.
  ImagePanel bar(&t.s);
  ASSERT_TRUE(bar.Setup(140, 306, kBand));
  EXPECT_FALSE(bar.SetOverlay(kMissing, 0, 23));  // keeps base offset and size
  EXPECT_EQ(bar.rect().width, 421);
  EXPECT_EQ(bar.rect().height, 4);
  EXPECT_EQ(bar.logic().baseOffsetY, 0);

  ImagePanel broken(&t.s);
  ASSERT_TRUE(broken.Setup(140, 306, kGarbage));  // undecodable: size 0, step skipped
  broken.SetMarquee(true);
  broken.MarqueeStep();
  EXPECT_EQ(broken.logic().shift, 0);
  broken.Draw(255, true);
  EXPECT_EQ(Scan(t.s.frame, SkinRect{0, 0, 706, 402}).count, 0);
}

}  // namespace
}  // namespace touch
