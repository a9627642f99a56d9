// Text labels: shadowed text in a fixed rectangle.
#include "skin/text_label.h"

#include "core/text_layout.h"
#include "skin/skin_font.h"

namespace touch {

// Marks the label dirty even when the rectangle is unchanged, unlike the alignment setters. Text
// already drawn at the old rectangle is not erased here.
void TextLabel::SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  rect_ = SkinRect{x, y, width, height};
  dirty_ = true;
}

void TextLabel::SetFontSize(float size) {
  fontSize_ = size;
  dirty_ = true;
}

void TextLabel::SetColor(SkinColor color) {
  color_ = color;
  dirty_ = true;
}

void TextLabel::SetHorizontalAlignment(std::uint8_t value) {
  // A repeated value leaves the flag alone, so it causes no redraw.
  if (value == horizontal_) return;
  horizontal_ = value;
  dirty_ = true;
}

void TextLabel::SetVerticalAlignment(std::uint8_t value) {
  if (value == vertical_) return;
  vertical_ = value;
  dirty_ = true;
}

void TextLabel::SetText(std::u16string_view text) {
  // Keeps its own copy, so the caller's characters need not outlive the call.
  text_ = std::u16string(text);
  dirty_ = true;
}

void TextLabel::Draw(std::uint8_t alpha, bool force) {
  if (!dirty_ && !force) return;
  // Cleared before the checks below: an empty label counts as drawn and is not tried again until a
  // setter, MarkDirty or force.
  dirty_ = false;
  if (!text_ || text_->empty() || !surfaces_) return;
  UniqueGraphics graphics = surfaces_->frame.MakeGraphics();
  if (!graphics) return;
  UniqueBrush brush = MakeSolidBrush(ArgbAtAlpha(color_, alpha));
  UniqueBrush shadow = MakeSolidBrush(ShadowArgb(alpha, kLabelShadow));
  UniqueFont font = MakeSkinFont(fontSize_, 0);
  UniqueStringFormat format = MakeStringFormat(0, static_cast<int>(AlignmentOf(horizontal_)),
                                               static_cast<int>(AlignmentOf(vertical_)));
  const auto fx = static_cast<Gdiplus::REAL>(rect_.x), fy = static_cast<Gdiplus::REAL>(rect_.y);
  const auto fw = static_cast<Gdiplus::REAL>(rect_.width), fh = static_cast<Gdiplus::REAL>(rect_.height);
  // The shadow uses the same size moved by one unit each way: a label at (103, 0) has its shadow
  // at (104, 1).
  DrawShadowedText(graphics.get(), *text_, font.get(), format.get(), shadow.get(),
                   Gdiplus::RectF(fx + 1, fy + 1, fw, fh), brush.get(), Gdiplus::RectF(fx, fy, fw, fh));
}

}  // namespace touch
