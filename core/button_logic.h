// The state machine of a skinned button: its rectangle, the three hit tests (press
// and hover count the left column and top row as inside, release does not) and the
// transitions between Normal, Pressed and Hover. SkinButton draws; this decides.
#pragma once

#include <cstdint>

namespace touch {

enum class ButtonState : std::uint8_t { Normal = 0, Pressed = 1, Hover = 2 };

struct ButtonLogic {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  bool dirty = false;
  bool enabled = false;  // while false every mouse operation does nothing
  ButtonState state = ButtonState::Normal;

  // Sets the rectangle from the normal image's size; Normal, dirty, enabled.
  void Place(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

  bool InsidePress(std::int32_t x, std::int32_t y) const;    // left <= x < right, top <= y < bottom
  bool InsideHover(std::int32_t x, std::int32_t y) const;    // same as press
  bool InsideRelease(std::int32_t x, std::int32_t y) const;  // left < x < right, top < y < bottom

  // Button-down. available is false when an earlier button already took the point.
  // True when this button took it.
  bool Press(std::int32_t x, std::int32_t y, bool available);
  // Button-up. True when a click completed (the caller then runs the callback).
  bool Release(std::int32_t x, std::int32_t y);
  // Mouse move. True only on the move that enters the button.
  bool Hover(std::int32_t x, std::int32_t y, bool available);
  // Back to Normal (dirty when it was not Normal).
  void SetNormal();
};

}  // namespace touch
