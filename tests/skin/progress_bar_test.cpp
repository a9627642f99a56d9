#include "skin/progress_bar.h"

#include <gtest/gtest.h>

#include "skin_test_support.h"

namespace touch {
namespace {

using namespace test;

// The test band is 421 x 4 lime with a red first column.
TEST(ProgressBar, TrackFaintlyAndTheDonePartAtFullStrength) {
  TestSurfaces t;
  ProgressBar bar(&t.s);
  ASSERT_TRUE(bar.Setup(140, 341, kBand));
  EXPECT_EQ(bar.rect().width, 421);
  EXPECT_EQ(bar.rect().height, 4);
  bar.SetCount(1, 2);
  while (bar.Step()) {
  }
  EXPECT_EQ(bar.fill().shown, 210);
  bar.Draw(255, false);
  EXPECT_FALSE(bar.dirty());
  const std::uint32_t first = t.s.frame.Pixel(140, 341), done = t.s.frame.Pixel(300, 342),
                      track = t.s.frame.Pixel(500, 342);
  EXPECT_EQ(first, 0xFFFF0000u) << "the band from its own left edge";
  EXPECT_EQ(done, 0xFF00FF00u);
  EXPECT_GT(AlphaOf(track), 40);
  EXPECT_LT(AlphaOf(track), 90);
  // Nothing outside the bar.
  EXPECT_EQ(Scan(t.s.frame, bar.rect(), true).count, 0);

  // The same bar on its page half faded: the done part at the page's alpha.
  TestSurfaces u;
  ProgressBar faded(&u.s);
  ASSERT_TRUE(faded.Setup(140, 341, kBand));
  faded.SetCount(2, 2);
  while (faded.Step()) {
  }
  faded.Draw(128, true);
  EXPECT_NEAR(AlphaOf(u.s.frame.Pixel(560, 344)), 128, 2);
}

TEST(ProgressBar, WithoutItsPictureDrawsNothing) {
  TestSurfaces t;
  ProgressBar bar(&t.s);
  EXPECT_FALSE(bar.Setup(140, 341, kMissing));
  bar.SetCount(1, 1);
  bar.Step();
  bar.Draw(255, true);
  EXPECT_EQ(Scan(t.s.frame, SkinRect{0, 0, 706, 402}).count, 0);
}

}  // namespace
}  // namespace touch
