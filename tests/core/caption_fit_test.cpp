#include "core/caption_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace touch {
namespace {

// A caption whose one-line width is `perPixel` times the em size.
std::function<float(float)> Proportional(float perPixel) {
  return [perPixel](float size) { return perPixel * size; };
}

TEST(CaptionFit, SizesAgainstAnEightyOnePixelButton) {
  // 81 px less 4 on each side leaves 73 px for the caption.
  struct Case {
    const char* name;
    float perPixel;
    float size;
    CaptionFit expected;
  };
  const Case cases[] = {
      {"fits with room", 5.0f, 12.0f, {12.0f, false}},
      {"a little too wide", 6.5f, 12.0f, {11.0f, true}},  // 11.5 px gives 74.75
      {"half a step down", 6.2f, 12.0f, {11.5f, true}},   // 11.5 px gives 71.3
      {"too wide at every size", 20.0f, 12.0f, {9.0f, true}},
      {"already at the floor", 20.0f, 9.0f, {9.0f, false}},
  };
  for (const Case& c : cases) {
    const CaptionFit fit = FitCaption(c.size, 81, Proportional(c.perPixel));
    EXPECT_FLOAT_EQ(fit.size, c.expected.size) << c.name;
    EXPECT_EQ(fit.shrunk, c.expected.shrunk) << c.name;
  }
}

TEST(CaptionFit, ALineAsWideAsTheRoomFits) {
  // Widths chosen exactly: 73 px is the room on an 81-pixel button.
  const CaptionFit atSize = FitCaption(12.0f, 81, [](float) { return 73.0f; });
  EXPECT_FLOAT_EQ(atSize.size, 12.0f);
  EXPECT_FALSE(atSize.shrunk);
  const CaptionFit atFloor = FitCaption(12.0f, 81, [](float size) { return size == 9.0f ? 73.0f : 74.0f; });
  EXPECT_FLOAT_EQ(atFloor.size, 9.0f);
  EXPECT_TRUE(atFloor.shrunk);
}

TEST(CaptionFit, TakesTheLargestFittingSizeWhenHintingMakesWidthsUneven) {
  // Hinted text can be wider at a smaller size; the first size from the top that
  // fits wins, and the sizes above it were all tried.
  std::vector<float> tried;
  auto width = [&tried](float size) {
    tried.push_back(size);
    if (size == 11.0f) return 72.0f;  // fits
    if (size == 10.5f) return 75.0f;  // would not
    return 7.0f * size;
  };
  const CaptionFit fit = FitCaption(12.0f, 81, width);
  EXPECT_FLOAT_EQ(fit.size, 11.0f);
  EXPECT_TRUE(fit.shrunk);
  EXPECT_EQ(tried, (std::vector<float>{12.0f, 11.5f, 11.0f}));
}

TEST(CaptionFit, AButtonNarrowerThanItsMarginsGetsTheFloor) {
  const CaptionFit fit = FitCaption(12.0f, 6, Proportional(1.0f));
  EXPECT_FLOAT_EQ(fit.size, 9.0f);
  EXPECT_TRUE(fit.shrunk);
}

}  // namespace
}  // namespace touch
