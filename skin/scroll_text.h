// The license box: a 500 x 167 window at (103, 76) through which the text rolls
// up by itself, fading in at the bottom and out at the top, repeated endlessly
// after a 30-pixel gap. The text model and arithmetic are ScrollLogic.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/scroll_logic.h"
#include "skin/draw_surface.h"

namespace touch {

class ScrollText {
 public:
  explicit ScrollText(const SkinSurfaces* surfaces) : surfaces_(surfaces) {}

  // Cuts text into lines and measures them at the box width; keeps the offset.
  void SetText(std::u16string_view text);
  // Measures the lines again at the surfaces' scale (it changed); keeps the offset.
  void Remeasure();
  void ScrollStep() { logic_.Step(); }
  void SetAutoscroll(bool on) { logic_.autoscroll = on; }
  bool autoscroll() const { return logic_.autoscroll; }

  void Draw(std::uint8_t alpha, bool force);

  bool dirty() const { return logic_.dirty; }
  void MarkDirty() { logic_.dirty = true; }
  SkinRect rect() const { return logic_.rect(); }
  ScrollLogic& logic() { return logic_; }
  const ScrollLogic& logic() const { return logic_; }
  float fontSize = 12.0f;
  SkinColor color = SkinColorFromWord(kWhiteWord);

 private:
  const SkinSurfaces* surfaces_;
  ScrollLogic logic_;
};

}  // namespace touch
