// The license box: measured lines drawn through vertical fade gradients.
#include "skin/scroll_text.h"

#include <functional>

#include "skin/skin_font.h"

namespace touch {

namespace G = Gdiplus::DllExports;

namespace {

// The height of one line of the box, wrapped at its width.
std::function<std::int32_t(std::u16string_view)> LineHeights(TextMeasurer& measurer) {
  // The returned function holds a reference to measurer and must not outlive it; both callers keep
  // theirs on the stack for the whole call. An empty line or a failed measurement gives 0.
  return [&measurer](std::u16string_view line) {
    std::int32_t h = 0;
    measurer.Measure(line, nullptr, &h);
    return h;
  };
}

}  // namespace

// The heights belong to the fontSize and display scale of this moment. Draw reads fontSize afresh,
// so after changing it call this or Remeasure, or the lines are spaced for the old size.
void ScrollText::SetText(std::u16string_view text) {
  TextMeasurer measurer(fontSize, logic_.width, ScaleOf(surfaces_));
  logic_.SetText(text, LineHeights(measurer));
}

void ScrollText::Remeasure() {
  TextMeasurer measurer(fontSize, logic_.width, ScaleOf(surfaces_));
  logic_.Remeasure(LineHeights(measurer));
}

namespace {

// A vertical gradient over r: transparent at both edges, c between 20 % and 80 %.
UniqueBrush MakeFadeBrush(const SkinRect& r, std::uint32_t edge, std::uint32_t middle) {
  const Gdiplus::Rect rect(r.x, r.y, r.width, r.height);
  Gdiplus::GpLineGradient* gradient = nullptr;
  // Creation fails for a rectangle without width or height; the empty brush then makes
  // DrawShadowedText skip that pass.
  if (G::GdipCreateLineBrushFromRectI(&rect, edge, edge, Gdiplus::LinearGradientModeVertical, Gdiplus::WrapModeTile,
                                      &gradient) != Gdiplus::Ok) {
    return UniqueBrush();
  }
  const Gdiplus::ARGB colors[4] = {edge, middle, middle, edge};
  const Gdiplus::REAL positions[4] = {0.0f, 0.2f, 0.8f, 1.0f};
  // Positions are fractions of the height: a box 167 high at y 76 reaches full colour near y 109
  // and starts fading near y 210.
  G::GdipSetLinePresetBlend(gradient, colors, positions, 4);
  return UniqueBrush(gradient);
}

}  // namespace

void ScrollText::Draw(std::uint8_t alpha, bool force) {
  if (!logic_.dirty && !force) return;
  logic_.dirty = false;
  if (!surfaces_) return;
  UniqueGraphics graphics = surfaces_->frame.MakeGraphics();
  if (!graphics) return;
  const SkinRect box = logic_.rect();
  // The layout rectangles below are 32767 high, so only this clip keeps a half-scrolled line
  // inside the box.
  G::GdipSetClipRectI(graphics.get(), box.x, box.y, box.width, box.height, Gdiplus::CombineModeReplace);
  const std::uint32_t edge = TransparentOf(color);
  UniqueBrush brush = MakeFadeBrush(box, edge, ArgbAtAlpha(color, alpha));
  // The shadow's gradient moves by the same pixel as its text, so a glyph and its shadow fade
  // equally.
  UniqueBrush shadow =
      MakeFadeBrush(SkinRect{box.x + 1, box.y + 1, box.width, box.height}, edge, ShadowArgb(alpha, kLabelShadow));
  UniqueFont font = MakeSkinFont(fontSize, 0);
  UniqueStringFormat format = MakeStringFormat(0, 0, 0);
  const auto fx = static_cast<Gdiplus::REAL>(box.x), fw = static_cast<Gdiplus::REAL>(box.width);
  for (const auto& p : logic_.PlanDraw()) {
    const auto top = static_cast<Gdiplus::REAL>(p.top);
    DrawShadowedText(graphics.get(), logic_.lines[p.line].text, font.get(), format.get(), shadow.get(),
                     Gdiplus::RectF(fx + 1, top + 1, fw, 32767.0f), brush.get(),
                     Gdiplus::RectF(fx, top, fw, 32767.0f));
  }
}

}  // namespace touch
