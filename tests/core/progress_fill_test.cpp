#include "core/progress_fill.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace touch {
namespace {

TEST(ProgressFill, CountsBecomeWidths) {
  struct Case {
    std::uint32_t done, total;
    std::int32_t target;
    std::uint32_t percent;  // what a screen reader hears
  };
  const Case cases[] = {
      {0, 28, 0, 0},   {14, 28, 210, 50}, {28, 28, 421, 100},  // half way, and full at the end
      {1, 3, 140, 33},                                        // truncated, never rounded past the count
      {27, 28, 405, 96},                                      // 100 % only when all is done
      {40, 28, 421, 100},                                     // a count above the total is the total
      {5, 0, 0, 0},                                           // no total: nothing to show
      {0xFFFFFFFFu, 0xFFFFFFFFu, 421, 100},                   // no overflow on the way
  };
  for (const Case& c : cases) {
    ProgressFill f;
    f.width = 421;
    f.SetCount(c.done, c.total);
    EXPECT_EQ(f.target, c.target) << c.done << "/" << c.total;
    EXPECT_EQ(f.percent, c.percent) << c.done << "/" << c.total;
  }
}

TEST(ProgressFill, StepsEaseTowardTheTargetAndStop) {
  ProgressFill f;
  f.width = 421;
  f.SetCount(28, 28);
  std::int32_t last = 0;
  int ticks = 0;
  while (f.Step()) {
    ASSERT_TRUE(f.dirty);
    f.dirty = false;
    EXPECT_GT(f.shown, last) << "each tick moves forward";
    EXPECT_LE(f.shown, 421) << "never past the target";
    last = f.shown;
    ASSERT_LT(++ticks, 100);
  }
  EXPECT_EQ(f.shown, 421);
  EXPECT_GT(ticks, 3) << "filled over several ticks, not at once";
  EXPECT_LT(ticks, 40) << "full within about a second";
  EXPECT_FALSE(f.dirty) << "a tick at the target changes nothing";

  // A smaller target (a new count after a restart of the bar) moves back too.
  f.SetCount(0, 28);
  while (f.Step()) {
  }
  EXPECT_EQ(f.shown, 0);
}

}  // namespace
}  // namespace touch
