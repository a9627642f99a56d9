/*
 * Checks that both font styles can be made and that MeasureText reports sizes that grow by
 * wrapping at the layout width.
 */
#include "skin/skin_font.h"

#include <gtest/gtest.h>

#include "skin_test_support.h"

namespace touch {
namespace {

TEST(SkinFont, FontsExistInBothStyles) {
  EXPECT_TRUE(MakeSkinFont(12.0f, 0));
  EXPECT_TRUE(MakeSkinFont(25.0f, 1));
}

TEST(SkinFont, Measuring) {
  // Starting at -1 proves that empty text writes zeros instead of leaving the outputs alone.
  std::int32_t w = -1, h = -1;
  MeasureText(u"", 12.0f, 500, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  std::int32_t oneW = 0, oneH = 0;
  MeasureText(u"License Agreement", 12.0f, 500, &oneW, &oneH);
  EXPECT_GT(oneW, 40);
  EXPECT_LT(oneW, 500);
  EXPECT_GE(oneH, 10);
  EXPECT_LE(oneH, 30);

  std::u16string longText;
  // One phrase is over 40 wide, so twenty need more than 800 and cannot fit 500.
  for (int i = 0; i < 20; ++i) longText += u"License Agreement ";
  std::int32_t longW = 0, longH = 0;
  MeasureText(longText, 12.0f, 500, &longW, &longH);
  EXPECT_LE(longW, 500);          // wrapped inside the layout width
  EXPECT_GE(longH, 2 * oneH - 2);  // two or more rows

  std::int32_t onlyH = 0;
  MeasureText(u"Installation Path", 14.0f, 500, nullptr, &onlyH);  // either output may be left out
  EXPECT_GT(onlyH, 0);
}

}  // namespace
}  // namespace touch
