#include "core/elapsed_time.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

TEST(ElapsedTime, RightAcrossTheCounterWrap) {
  struct Case {
    std::uint32_t start, now, elapsed;
  };
  const Case cases[] = {
      {1000, 1000, 0},
      {1000, 6000, 5000},
      {0xFFFFFFFFu, 0, 1},             // the counter wraps to zero
      {0xFFFFF000u, 0x00000388u, 5000},  // 4096 before the wrap, 904 after
      {0, 0xFFFFFFFFu, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ElapsedMs(c.start, c.now), c.elapsed) << c.start << " -> " << c.now;
  }
}

TEST(ElapsedTime, LimitPassesOnlyWhenExceeded) {
  EXPECT_FALSE(LimitPassed(0xFFFFF000u, 0x00000388u, 5000));  // exactly the limit: not yet
  EXPECT_TRUE(LimitPassed(0xFFFFF000u, 0x00000389u, 5000));
  EXPECT_FALSE(LimitPassed(0xFFFFFF00u, 0x00000010u, 5000));  // a wrap is not a huge jump
  EXPECT_TRUE(LimitPassed(0, 1, 0));
}

}  // namespace
}  // namespace touch
