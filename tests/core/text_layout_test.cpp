/*
 * Checks the integer geometry and the style choice behind a title drawn between two horizontal
 * rules, each with a shadow. The rule length and middle row tested on their own reappear in the
 * coordinates of the rules and text anchors.
 */
#include "core/text_layout.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

TEST(TextLayout, AlignmentBytes) {
  EXPECT_EQ(AlignmentOf(0), TextAlign::Near);
  EXPECT_EQ(AlignmentOf(1), TextAlign::Center);
  EXPECT_EQ(AlignmentOf(2), TextAlign::Far);
  EXPECT_EQ(AlignmentOf(3), TextAlign::Near);
  EXPECT_EQ(AlignmentOf(255), TextAlign::Near);
}

TEST(TextLayout, RuleLengthAndMiddleRow) {
  struct Case {
    int width, measured, rule;
  };
  const Case cases[] = {
      {500, 200, 145},
      {500, 490, 0},    // text exactly width - 10: rules of length 0
      {500, 493, -1},   // -3 / 2 truncates toward zero
      {500, 520, -15},  // wider than the box: rules run outward
      {500, 0, 245},    // failed measurement
  };
  // Half of what the text and a margin of 10 leave: (500 - 200 - 10) / 2 = 145.
  for (const auto& c : cases) EXPECT_EQ(RuleLength(c.width, c.measured), c.rule) << c.measured;
  // 47 + 29 / 2 = 61, the half pixel dropped.
  EXPECT_EQ(MiddleRow(47, 29), 61);
  EXPECT_EQ(MiddleRow(256, 0), 256);
}

TEST(TextLayout, BoldOnlyAboveTwenty) {
  EXPECT_EQ(TitleStyle(20.0f), 0);
  EXPECT_EQ(TitleStyle(20.5f), 1);
  EXPECT_EQ(TitleStyle(25.0f), 1);
  EXPECT_EQ(TitleStyle(14.0f), 0);
}

TEST(TextLayout, TitleRulesAndAnchors) {
  const auto lines = TitleRules(103, 47, 500, 29, 200);  // L 145, m 61
  // Shadows come first, one pixel right of and below their rules, which run from 103 to 103 + 145
  // = 248 and from 603 - 145 = 458 to 603.
  const RuleLine expected[4] = {
      {104, 61, 249, 61, true},
      {459, 61, 604, 61, true},
      {103, 60, 248, 60, false},
      {458, 60, 603, 60, false},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(lines[i].x1, expected[i].x1) << i;
    EXPECT_FLOAT_EQ(lines[i].y1, expected[i].y1) << i;
    EXPECT_FLOAT_EQ(lines[i].x2, expected[i].x2) << i;
    EXPECT_FLOAT_EQ(lines[i].y2, expected[i].y2) << i;
    EXPECT_EQ(lines[i].shadow, expected[i].shadow) << i;
  }
  const auto negative = TitleRules(103, 47, 500, 29, 520);  // L -15: from the edge outward
  // 103 - 15 = 88 and 603 + 15 = 618: a negative length is used as it is, not clamped.
  EXPECT_FLOAT_EQ(negative[2].x1, 103);
  EXPECT_FLOAT_EQ(negative[2].x2, 88);
  EXPECT_FLOAT_EQ(negative[3].x1, 618);
  EXPECT_FLOAT_EQ(negative[3].x2, 603);

  const TextAnchor shadow = TitleShadowAnchor(103, 47, 500, 29);
  const TextAnchor text = TitleTextAnchor(103, 47, 500, 29);
  EXPECT_EQ(shadow.x, 354);
  EXPECT_EQ(shadow.y, 62);
  EXPECT_EQ(text.x, 353);
  EXPECT_EQ(text.y, 60);  // shadow 1 right, 2 down
}

}  // namespace
}  // namespace touch
