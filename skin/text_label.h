// A text in a fixed layout rectangle with a drop shadow and a chosen alignment
// (the path label, the device prompt and the status line). The text wraps at the
// rectangle's width and is clipped to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/skin_color.h"
#include "skin/draw_surface.h"

namespace touch {

class TextLabel {
 public:
  // Defaults: no text, dirty, size 12, (103, 0, 500 x 0), near/near, white 254.
  explicit TextLabel(const SkinSurfaces* surfaces) : surfaces_(surfaces) {}

  void SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  void SetFontSize(float size);
  void SetColor(SkinColor color);
  // 0 near, 1 centre, 2 far; any other value draws as near. Dirty when it changes.
  void SetHorizontalAlignment(std::uint8_t value);
  void SetVerticalAlignment(std::uint8_t value);
  void SetText(std::u16string_view text);

  void Draw(std::uint8_t alpha, bool force);

  bool dirty() const { return dirty_; }
  void MarkDirty() { dirty_ = true; }
  SkinRect rect() const { return rect_; }
  const std::optional<std::u16string>& text() const { return text_; }

 private:
  const SkinSurfaces* surfaces_;
  bool dirty_ = true;
  SkinRect rect_{103, 0, 500, 0};
  std::uint8_t horizontal_ = 0;
  std::uint8_t vertical_ = 0;
  std::optional<std::u16string> text_;
  float fontSize_ = 12.0f;
  SkinColor color_ = SkinColorFromWord(kWhiteWord);
};

}  // namespace touch
