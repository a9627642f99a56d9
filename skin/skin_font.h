// The skin font (Arial, else GDI+'s generic sans-serif family), text measuring and
// the shadowed text that every text widget draws.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/display_scale.h"
#include "skin/gdiplus_owners.h"

namespace touch {

// Font of size pixels, style 0 regular or 1 bold; empty when no family is usable.
// The generic sans-serif family is fetched once and kept for the process.
UniqueFont MakeSkinFont(float size, int style);

// Measures texts in the regular skin font at one layout width with one font, format
// and screen graphics object (the license box measures all its lines with one).
// Text is measured at the display scale it is drawn at, and the results are in
// layout units: glyphs hinted at another pixel size are a little wider or
// narrower, so a line may wrap elsewhere at 150 % than at 100 %.
class TextMeasurer {
 public:
  TextMeasurer(float size, std::int32_t width, DisplayScale scale = DisplayScale());
  ~TextMeasurer();
  TextMeasurer(const TextMeasurer&) = delete;
  TextMeasurer& operator=(const TextMeasurer&) = delete;
  // Bounds of the whole text wrapped at the width; 0 x 0 when a step fails.
  void Measure(std::u16string_view text, std::int32_t* outWidth, std::int32_t* outHeight);

 private:
  UniqueFont font_;
  UniqueStringFormat format_;
  HDC screen_ = nullptr;
  UniqueGraphics graphics_;
  UniqueRegion region_;
  std::int32_t width_;
};

// Measures text in the regular skin font wrapped at width (layout height 32767),
// as drawn at scale. Either output may be null; a failure gives 0 x 0.
void MeasureText(std::u16string_view text, float size, std::int32_t width, std::int32_t* outWidth,
                 std::int32_t* outHeight, DisplayScale scale = DisplayScale());

// A string format with the given flags and alignments (0 near, 1 centre, 2 far).
UniqueStringFormat MakeStringFormat(int flags, int horizontal, int vertical);
UniqueBrush MakeSolidBrush(std::uint32_t argb);

// Text drawn twice in the same font and format: the shadow brush in shadowRect,
// then the text brush in textRect.
void DrawShadowedText(Gdiplus::GpGraphics* graphics, std::u16string_view text, Gdiplus::GpFont* font,
                      Gdiplus::GpStringFormat* format, Gdiplus::GpBrush* shadow, const Gdiplus::RectF& shadowRect,
                      Gdiplus::GpBrush* brush, const Gdiplus::RectF& textRect);

}  // namespace touch
