// Titles: measured text centred between two side rules.
#include "skin/wrapped_text.h"

#include "core/text_layout.h"
#include "skin/skin_font.h"

namespace touch {

namespace G = Gdiplus::DllExports;

// Reads text_, fontSize_ and width_, so these must be set first. Missing text is measured as
// empty. The measured height becomes the box height, while width_ stays the limit and the measured
// width goes to the side rules.
void WrappedText::Measure() {
  MeasureText(text_ ? std::u16string_view(*text_) : std::u16string_view(), fontSize_, width_, &measuredWidth_,
              &measuredHeight_, ScaleOf(surfaces_));
  height_ = measuredHeight_;
}

bool WrappedText::Setup(std::u16string_view text, std::int32_t y) {
  y_ = y;
  dirty_ = true;
  x_ = 103;
  text_ = std::u16string(text);
  fontSize_ = 12.0f;
  width_ = 500;
  // Comes after text, size and width are stored, because Measure takes them from the members.
  Measure();
  textColor = SkinColorFromWord(kWhiteWord);
  ruleColor = SkinColorFromWord(kWhiteWord);
  return true;
}

void WrappedText::SetFontSize(float size) {
  // Skips a measurement whose inputs would be the same.
  if (size == fontSize_) return;
  fontSize_ = size;
  Measure();
  dirty_ = true;
}

void WrappedText::Remeasure() {
  Measure();
  dirty_ = true;
}

void WrappedText::SetText(std::u16string_view text) {
  text_ = std::u16string(text);
  Measure();
  dirty_ = true;
}

void WrappedText::Draw(std::uint8_t alpha, bool force) {
  if (!dirty_ && !force) return;
  dirty_ = false;
  if (!surfaces_) return;
  UniqueGraphics graphics = surfaces_->frame.MakeGraphics();
  if (!graphics) return;
  const std::uint32_t shadowArgb = ShadowArgb(alpha, kTitleShadow);
  UniqueBrush brush = MakeSolidBrush(ArgbAtAlpha(textColor, alpha));
  UniqueBrush shadow = MakeSolidBrush(shadowArgb);
  UniquePen shadowPen, rulePen;
  // World units let the line width follow the scale of the graphics' transform. If creation fails
  // the pen stays null and its lines are skipped below.
  G::GdipCreatePen1(shadowArgb, 1.0f, Gdiplus::UnitWorld, shadowPen.put());
  G::GdipCreatePen1(ArgbAtAlpha(ruleColor, alpha), 1.0f, Gdiplus::UnitWorld, rulePen.put());
  UniqueStringFormat format = MakeStringFormat(0, 1, 1);

  // Drawn before the text check, so a title without text still shows its rules.
  for (const RuleLine& line : TitleRules(x_, y_, width_, height_, measuredWidth_)) {
    Gdiplus::GpPen* pen = line.shadow ? shadowPen.get() : rulePen.get();
    if (pen) G::GdipDrawLine(graphics.get(), pen, line.x1, line.y1, line.x2, line.y2);
  }
  if (!text_ || text_->empty()) return;
  // The style depends on the size, so both come from the same fontSize_.
  UniqueFont font = MakeSkinFont(fontSize_, TitleStyle(fontSize_));
  // A 0 x 0 layout rectangle centres the text on its point without wrapping it.
  const TextAnchor s = TitleShadowAnchor(x_, y_, width_, height_);
  // The shadow has its own anchor; both anchors come from the same box.
  const TextAnchor t = TitleTextAnchor(x_, y_, width_, height_);
  DrawShadowedText(graphics.get(), *text_, font.get(), format.get(), shadow.get(),
                   Gdiplus::RectF(static_cast<Gdiplus::REAL>(s.x), static_cast<Gdiplus::REAL>(s.y), 0, 0),
                   brush.get(),
                   Gdiplus::RectF(static_cast<Gdiplus::REAL>(t.x), static_cast<Gdiplus::REAL>(t.y), 0, 0));
}

}  // namespace touch
