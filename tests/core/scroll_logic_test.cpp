#include "core/scroll_logic.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

TEST(ScrollLogic, SplitLines) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> pieces;
  };
  const Case cases[] = {
      {u"A\r\n\r\nB\r\nC", {u"A\r\n\r\n", u"B\r\n", u"C"}},
      {u"\r\nA\r\nB", {u"\r\nA\r\n", u"B"}},
      {u"A\nB\nC\n", {u"A\n", u"B\n", u"C\n"}},
      {u"A\n\nB", {u"A\n", u"\nB"}},  // a bare empty line starts the next piece
      {u"", {}},
      {u"\r\n\r\n", {u"\r\n\r\n"}},
      {u"no break", {u"no break"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.pieces);
  }
}

std::int32_t FixedHeight(std::u16string_view) { return 20; }

TEST(ScrollLogic, SetTextMeasuresAndKeepsOffset) {
  ScrollLogic s;
  s.offset = 500;
  s.dirty = false;
  s.SetText(u"A\r\nB\r\nC", FixedHeight);
  ASSERT_EQ(s.lines.size(), 3u);
  EXPECT_EQ(s.contentHeight, 90);
  EXPECT_EQ(s.offset, 500);
  EXPECT_TRUE(s.dirty);
  s.autoscroll = true;
  s.Step();
  s.Step();
  EXPECT_EQ(s.offset, 501 % 90);  // a too-large offset comes back by the remainder
}

TEST(ScrollLogic, HugeLineHeightsDoNotOverflow) {
  ScrollLogic s;
  std::u16string text;
  for (int i = 0; i < 3; ++i) text += u"L\r\n";
  s.SetText(text, [](std::u16string_view) { return std::int32_t{0x40000000}; });
  EXPECT_EQ(s.contentHeight, 0x7FFFFFFF);
  s.autoscroll = true;
  s.Step();
  s.Step();
  EXPECT_EQ(s.offset, -82);
}

TEST(ScrollLogic, StepsEverySecondTickAndWraps) {
  ScrollLogic s;
  s.SetText(u"A", FixedHeight);  // content height 50
  s.Step();
  EXPECT_EQ(s.offset, -83);  // autoscroll off
  s.autoscroll = true;
  for (int tick = 0; tick < 166; ++tick) s.Step();
  EXPECT_EQ(s.offset, 0);  // the negative start counts up through 0
  for (int tick = 0; tick < 98; ++tick) s.Step();
  EXPECT_EQ(s.offset, 49);
  s.Step();
  s.Step();
  EXPECT_EQ(s.offset, 0);

  ScrollLogic empty;
  empty.autoscroll = true;
  empty.dirty = false;
  empty.Step();
  empty.Step();
  EXPECT_EQ(empty.offset, -83);
  EXPECT_FALSE(empty.dirty);
}

// A scroll by hand moves the text round the endless roll in both directions and
// stops the roll for good; a text-less box does not move.
TEST(ScrollLogic, ScrollByHandWrapsBothWaysAndPausesTheRoll) {
  struct Case {
    std::int32_t from, delta, to;
  } const cases[] = {
      {-83, 14, 150 - 69},  // the start's negative offset: the same picture, one roll later
      {0, 14, 14},          {0, -14, 150 - 14},  // up from the top goes round to the end
      {140, 14, 4},         {149, 1, 0},
      {10, 300, 10},        // two whole rolls
      {10, -451, 9},
  };
  for (const Case& c : cases) {
    ScrollLogic s;
    s.SetText(u"A\nB\nC\nD\nE\nF", FixedHeight);  // 6 x 20 + 30 = 150
    ASSERT_EQ(s.contentHeight, 150);
    s.offset = c.from;
    s.autoscroll = true;
    s.dirty = false;
    s.ScrollBy(c.delta);
    EXPECT_EQ(s.offset, c.to) << c.from << " " << c.delta;
    EXPECT_TRUE(s.dirty);
    EXPECT_TRUE(s.paused);
    for (int tick = 0; tick < 10; ++tick) s.Step();
    EXPECT_EQ(s.offset, c.to) << "the roll stays paused";
  }
  ScrollLogic empty;
  empty.dirty = false;
  empty.ScrollBy(14);
  EXPECT_EQ(empty.offset, -83);
  EXPECT_FALSE(empty.dirty);
  EXPECT_FALSE(empty.paused);
}

TEST(ScrollLogic, KeyAndWheelSteps) {
  ScrollLogic s;
  EXPECT_EQ(s.PageStep(), 167 - kScrollLineStep);
  EXPECT_EQ(ScrollLogic::WheelStep(120), -3 * kScrollLineStep) << "away from the reader: back up the text";
  EXPECT_EQ(ScrollLogic::WheelStep(-240), 6 * kScrollLineStep);
  EXPECT_EQ(ScrollLogic::WheelStep(40), -kScrollLineStep) << "a third of a notch on a fine wheel";
  EXPECT_EQ(ScrollLogic::WheelStep(0), 0);
}

using P = ScrollLogic::Placement;

TEST(ScrollLogic, DrawPasses) {
  struct Case {
    const char* name;
    int lines;
    int offset;
    std::vector<P> expected;
  };
  const Case cases[] = {
      // Initial offset: the first line 83 pixels below the top of the box (y 76).
      // The repetition would start at 90 + 83 = 173, below the box: one copy.
      {"start", 3, -83, {{0, 159}, {1, 179}, {2, 199}}},
      // Short text (content 90 < box 167): two copies 30 pixels apart, no third.
      {"two copies", 3, 0, {{0, 76}, {1, 96}, {2, 116}, {0, 166}, {1, 186}, {2, 206}}},
      // Lines above the top are skipped; the repetition follows.
      {"scrolled", 3, 45, {{2, 71}, {0, 121}, {1, 141}, {2, 161}}},
  };
  for (const auto& c : cases) {
    ScrollLogic s;
    std::u16string text;
    for (int i = 0; i < c.lines; ++i) text += u"L\r\n";
    s.SetText(text, FixedHeight);
    s.offset = c.offset;
    EXPECT_EQ(s.PlanDraw(), c.expected) << c.name;
  }
}

TEST(ScrollLogic, LongTextStopsBelowTheBox) {
  ScrollLogic s;
  std::u16string text;
  for (int i = 0; i < 100; ++i) text += u"L\r\n";
  s.SetText(text, FixedHeight);
  s.offset = 1000;  // lines 50.. reach into the box
  const auto plan = s.PlanDraw();
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(plan.front().line, 50u);
  EXPECT_EQ(plan.front().top, 76);
  EXPECT_EQ(plan.back().line, 58u);  // first line whose end passes the box bottom
  for (const auto& p : plan) EXPECT_LT(p.top, 76 + 167);

  ScrollLogic none;
  EXPECT_TRUE(none.PlanDraw().empty());
}

}  // namespace
}  // namespace touch
