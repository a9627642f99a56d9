// Button hit tests and state transitions. The release test excludes the left
// column and top row on purpose: a button-up there does not click.
#include "core/button_logic.h"

namespace touch {

// Tracks one button's rectangle and state; the mouse methods return whether the caller has
// something to act on and set dirty when the look changes. Place must come first, because enabled
// starts false. With left 10 and width 5, right is 15: a press hits x 10 to 14, a release 11 to
// 14.
void ButtonLogic::Place(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  left = x;
  top = y;
  width = w;
  height = h;
  right = left + width;
  bottom = top + height;
  state = ButtonState::Normal;
  dirty = true;
  enabled = true;
}

bool ButtonLogic::InsidePress(std::int32_t x, std::int32_t y) const {
  return left <= x && x < right && top <= y && y < bottom;
}

bool ButtonLogic::InsideHover(std::int32_t x, std::int32_t y) const { return InsidePress(x, y); }

bool ButtonLogic::InsideRelease(std::int32_t x, std::int32_t y) const {
  return left < x && x < right && top < y && y < bottom;
}

void ButtonLogic::SetNormal() {
  if (state != ButtonState::Normal) {
    state = ButtonState::Normal;
    dirty = true;
  }
}

bool ButtonLogic::Press(std::int32_t x, std::int32_t y, bool available) {
  if (!enabled) return false;
  if (available && InsidePress(x, y)) {
    state = ButtonState::Pressed;
    dirty = true;
    return true;
  }
  SetNormal();
  return false;
}

bool ButtonLogic::Release(std::int32_t x, std::int32_t y) {
  if (!enabled) return false;
  switch (state) {
    case ButtonState::Pressed:
      if (InsideRelease(x, y)) {
        // The mouse is still over the button after a click, so further moves inside it do not
        // count as entering.
        state = ButtonState::Hover;
        dirty = true;
        return true;
      }
      state = ButtonState::Normal;
      dirty = true;
      return false;
    // The button went up without a press held here: no click, and the next move inside enters
    // afresh.
    case ButtonState::Hover:
      state = ButtonState::Normal;
      dirty = true;
      return false;
    case ButtonState::Normal:
      return false;
  }
  return false;
}

bool ButtonLogic::Hover(std::int32_t x, std::int32_t y, bool available) {
  if (!enabled) return false;
  if (available) {
    // A held button stays pressed while the mouse wanders off and back.
    if (state == ButtonState::Pressed) return false;
    if (InsideHover(x, y)) {
      if (state == ButtonState::Hover) return false;
      state = ButtonState::Hover;
      dirty = true;
      return true;
    }
  }
  // Reached by a held button too when available is false, which drops its press.
  SetNormal();
  return false;
}

}  // namespace touch
