/*
 * Exercises a button's mouse logic without a window: hit testing, the moves between Normal, Hover
 * and Pressed, and the dirty flag that goes with a change of state. The caller passes each press
 * or hover with a flag saying whether the mouse is still available, which lets overlapping buttons
 * share one event. Most tests start from the same placed button and drive it through Press, Hover
 * and Release.
 */
#include "core/button_logic.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

// The Chinese language button: (150, 282), 60 x 20.
ButtonLogic Chinese() {
  ButtonLogic b;
  b.Place(150, 282, 60, 20);
  // Place leaves the button dirty; clearing it here lets a test see whether its own steps set the
  // flag.
  b.dirty = false;
  return b;
}

// Press and hover share half-open bounds: x from 150 to 209 and y from 282 to 301, since right is
// 210 and bottom 302. Release also leaves out the left column and top row, so it starts at (151,
// 283).
TEST(ButtonLogic, ThreeHitTestBounds) {
  const ButtonLogic b = Chinese();
  struct Case {
    int x, y;
    bool press, release;
  };
  const Case cases[] = {
      {150, 282, true, false},  // left column, top row: pressable, not releasable
      {151, 283, true, true},   {209, 301, true, true},
      {210, 290, false, false},  // right edge excluded
      {180, 302, false, false},  // bottom edge excluded
      {149, 290, false, false},  {180, 281, false, false},
      {150, 290, true, false},   {180, 282, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(b.InsidePress(c.x, c.y), c.press) << c.x << "," << c.y;
    EXPECT_EQ(b.InsideHover(c.x, c.y), c.press) << c.x << "," << c.y;
    EXPECT_EQ(b.InsideRelease(c.x, c.y), c.release) << c.x << "," << c.y;
  }
}

// The far edges are position plus size: 674 + 25 = 699 and 1 + 25 = 26. Before Place the button is
// not enabled, so even a press at its origin is refused.
TEST(ButtonLogic, PlaceSetsRectangleAndEnables) {
  ButtonLogic b;
  EXPECT_FALSE(b.Press(0, 0, true));  // a button never set up ignores the mouse
  b.Place(674, 1, 25, 25);
  EXPECT_EQ(b.right, 699);
  EXPECT_EQ(b.bottom, 26);
  EXPECT_TRUE(b.enabled);
  EXPECT_TRUE(b.dirty);
  EXPECT_EQ(b.state, ButtonState::Normal);
}

enum Op { P, R, H, Pn, Hn };  // press, release, hover; n: not available

// The result means something different for each call: a press was taken, a release clicked, or a
// hover was newly entered. In every row dirty is expected exactly when the state changes.
TEST(ButtonLogic, TransitionTable) {
  struct Step {
    Op op;
    int x, y;
    ButtonState to;
    bool result;
    bool dirty;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  using S = ButtonState;
  // A click needs a release inside while Pressed; releasing from Hover only drops to Normal, even
  // inside. Hover leaves a Pressed button alone wherever the mouse goes, unless the mouse is not
  // available.
  const Case cases[] = {
      {"press then release on the top-left pixel does not click",
       {{P, 150, 282, S::Pressed, true, true}, {R, 150, 282, S::Normal, false, true}}},
      {"press, release inside clicks and leaves Hover; next release drops it",
       {{P, 150, 282, S::Pressed, true, true},
        {R, 151, 283, S::Hover, true, true},
        {R, 151, 283, S::Normal, false, true},
        {R, 151, 283, S::Normal, false, false}}},
      {"pressed stays pressed while moving off and back, then clicks",
       {{P, 160, 290, S::Pressed, true, true},
        {H, 400, 10, S::Pressed, false, false},
        {H, 160, 290, S::Pressed, false, false},
        {R, 160, 290, S::Hover, true, true}}},
      {"press inside, release outside: Normal without click",
       {{P, 160, 290, S::Pressed, true, true}, {R, 300, 290, S::Normal, false, true}}},
      {"hover enters once; staying reports false; leaving drops to Normal",
       {{H, 160, 290, S::Hover, true, true},
        {H, 161, 291, S::Hover, false, false},
        {H, 300, 290, S::Normal, false, true},
        {H, 301, 290, S::Normal, false, false}}},
      {"hover then press inside", {{H, 160, 290, S::Hover, true, true}, {P, 160, 290, S::Pressed, true, true}}},
      {"taken by an earlier button: press and hover drop to Normal",
       {{H, 160, 290, S::Hover, true, true},
        {Pn, 160, 290, S::Normal, false, true},
        {P, 160, 290, S::Pressed, true, true},
        {Hn, 160, 290, S::Normal, false, true}}},
      {"pressed, press outside", {{P, 160, 290, S::Pressed, true, true}, {P, 10, 10, S::Normal, false, true}}},
      {"press outside while Normal changes nothing", {{P, 10, 10, S::Normal, false, false}}},
  };
  for (const auto& c : cases) {
    ButtonLogic b = Chinese();
    int n = 0;
    for (const auto& s : c.steps) {
      // Cleared before each step so that dirty reports that step alone; the state carries over
      // from one step to the next.
      b.dirty = false;
      bool result = false;
      switch (s.op) {
        case P: result = b.Press(s.x, s.y, true); break;
        case Pn: result = b.Press(s.x, s.y, false); break;
        case H: result = b.Hover(s.x, s.y, true); break;
        case Hn: result = b.Hover(s.x, s.y, false); break;
        case R: result = b.Release(s.x, s.y); break;
      }
      EXPECT_EQ(b.state, s.to) << c.name << " step " << n;
      EXPECT_EQ(result, s.result) << c.name << " step " << n;
      EXPECT_EQ(b.dirty, s.dirty) << c.name << " step " << n;
      ++n;
    }
  }
}

// The loop must go on after the first button takes the press: the second then gets available as
// false and drops from Hover to Normal, though the point lies inside it too.
TEST(ButtonLogic, OverlappingButtonsOnlyFirstTakesThePress) {
  ButtonLogic first = Chinese(), second = Chinese();
  second.state = ButtonState::Hover;
  bool available = true;
  for (ButtonLogic* b : {&first, &second}) {
    if (b->Press(160, 290, available)) available = false;
  }
  EXPECT_EQ(first.state, ButtonState::Pressed);
  EXPECT_EQ(second.state, ButtonState::Normal);
}

// If enabled, this Pressed button would fall to Normal on the unavailable hover and click on the
// release. Disabled, it keeps even its Pressed state.
TEST(ButtonLogic, DisabledIgnoresEverything) {
  ButtonLogic b = Chinese();
  b.state = ButtonState::Pressed;
  b.enabled = false;
  EXPECT_FALSE(b.Press(160, 290, true));
  EXPECT_FALSE(b.Hover(10, 10, false));
  EXPECT_FALSE(b.Release(160, 290));
  EXPECT_EQ(b.state, ButtonState::Pressed);
  EXPECT_FALSE(b.dirty);
}

}  // namespace
}  // namespace touch
