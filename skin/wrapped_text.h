// A title: text measured within the box width, drawn centred on one row (bold
// above 20 pixels), flanked by two horizontal rules; text and rules have shadows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/skin_color.h"
#include "skin/draw_surface.h"

namespace touch {

class WrappedText {
 public:
  explicit WrappedText(const SkinSurfaces* surfaces) : surfaces_(surfaces) {}

  // Text at (103, y), width 500, size 12, measured; white 254. Returns true.
  bool Setup(std::u16string_view text, std::int32_t y);
  // A different size re-measures and sets dirty; the same size changes nothing.
  void SetFontSize(float size);
  void SetText(std::u16string_view text);
  // Measures the text again at the surfaces' scale (it changed); dirty.
  void Remeasure();

  void Draw(std::uint8_t alpha, bool force);

  bool dirty() const { return dirty_; }
  void MarkDirty() { dirty_ = true; }
  // The box; its height is the measured text height.
  SkinRect rect() const { return SkinRect{x_, y_, width_, height_}; }
  std::int32_t measuredWidth() const { return measuredWidth_; }
  std::int32_t measuredHeight() const { return measuredHeight_; }
  float fontSize() const { return fontSize_; }
  const std::optional<std::u16string>& text() const { return text_; }
  SkinColor textColor = SkinColorFromWord(kWhiteWord);
  SkinColor ruleColor = SkinColorFromWord(kWhiteWord);

 private:
  void Measure();

  const SkinSurfaces* surfaces_;
  bool dirty_ = true;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t measuredWidth_ = 0;
  std::int32_t measuredHeight_ = 0;
  std::optional<std::u16string> text_;
  float fontSize_ = 0.0f;
};

}  // namespace touch
