/*
 * Checks the arithmetic behind a panel whose strip image scrolls sideways and wraps round. Place
 * sets the position and base size, and SetOverlayGeometry then adds the overlay's offset and
 * height. MarqueeStep advances the shared shift while marquee is set, and BaseStrips turns that
 * shift into one or two copy rectangles.
 */
#include "core/panel_logic.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

PanelLogic WaitingBar() {
  PanelLogic p;
  p.Place(140, 306, 421, 4);
  p.SetOverlayGeometry(0, 23, 421, 50);
  return p;
}

TEST(PanelLogic, PlaceAndOverlay) {
  PanelLogic p;
  p.marquee = true;
  p.Place(125, 71, 476, 209);
  EXPECT_TRUE(p.dirty);
  EXPECT_TRUE(p.marquee);  // left alone
  EXPECT_EQ(p.rect().width, 476);
  p.dirty = false;
  p.SetOverlayGeometry(0, 23, 421, 50);
  EXPECT_FALSE(p.dirty);
  const SkinRect r = WaitingBar().rect();
  EXPECT_EQ(r.x, 140);
  EXPECT_EQ(r.y, 306);
  EXPECT_EQ(r.width, 421);
  EXPECT_EQ(r.height, 50);  // the erase covers the band at (140, 329, 421 x 4)
}

TEST(PanelLogic, MarqueeShiftSequence) {
  PanelLogic p = WaitingBar();
  p.dirty = false;
  p.MarqueeStep();
  EXPECT_EQ(p.shift, 0);
  EXPECT_FALSE(p.dirty);  // marquee clear: nothing changes
  p.marquee = true;
  std::vector<int> shifts;
  // Step n leaves 3n rem 421, so step 140 gives 420 and step 141 wraps to 2.
  for (int i = 0; i < 142; ++i) {
    p.MarqueeStep();
    shifts.push_back(p.shift);
  }
  EXPECT_EQ(shifts[0], 3);
  EXPECT_EQ(shifts[139], 420);
  EXPECT_EQ(shifts[140], 2);  // 423 rem 421
  EXPECT_EQ(shifts[141], 5);
  EXPECT_TRUE(p.dirty);
  int steps = 142;
  // 3 and 421 share no factor, so shift passes through every value from 0 to 420 before it returns
  // to 0.
  while (p.shift != 0) {
    p.MarqueeStep();
    ++steps;
  }
  EXPECT_EQ(steps, 421);  // the sequence repeats only after 421 steps
}

TEST(PanelLogic, ZeroBaseWidthSkipsTheStep) {
  PanelLogic p;
  // The width is the divisor of the wrap, so a zero width has to be caught before the remainder is
  // taken.
  p.Place(140, 306, 0, 0);
  p.marquee = true;
  p.dirty = false;
  p.MarqueeStep();
  EXPECT_EQ(p.shift, 0);
  EXPECT_FALSE(p.dirty);
}

TEST(PanelLogic, BaseStrips) {
  PanelLogic p = WaitingBar();
  auto strips = p.BaseStrips();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].dst.x, 140);
  EXPECT_EQ(strips[0].dst.y, 329);
  EXPECT_EQ(strips[0].dst.width, 421);

  p.shift = 420;  // the first column goes to the right end, the rest from the left edge
  strips = p.BaseStrips();
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0].src.x, 0);
  EXPECT_EQ(strips[0].src.width, 1);
  // 140 + 420 = 560, the last column of the 421 that start at 140.
  EXPECT_EQ(strips[0].dst.x, 560);
  EXPECT_EQ(strips[0].dst.width, 1);
  EXPECT_EQ(strips[1].src.x, 1);
  EXPECT_EQ(strips[1].src.width, 420);
  EXPECT_EQ(strips[1].dst.x, 140);
  EXPECT_EQ(strips[1].dst.width, 420);
  for (const auto& s : strips) {
    EXPECT_EQ(s.dst.height, 4);
    EXPECT_EQ(s.src.height, 4);
    EXPECT_EQ(s.src.y, 0);
  }
}

}  // namespace
}  // namespace touch
