// The skin font, text measuring and shadowed text.
#include "skin/skin_font.h"

#include <string>

namespace touch {

namespace G = Gdiplus::DllExports;

namespace {

// GDI+ owns the generic family; it is fetched once and kept for the process.
Gdiplus::GpFontFamily* GenericSansSerif() {
  static Gdiplus::GpFontFamily* family = nullptr;
  if (!family) G::GdipGetGenericFontFamilySansSerif(&family);
  return family;
}

const WCHAR* Wide(std::u16string_view text) { return reinterpret_cast<const WCHAR*>(text.data()); }

// GDI+ on Windows breaks the line at a CR LF pair and at a lone LF alike; Wine's
// GDI+ draws the CR as a missing-glyph box. The CR of each pair is dropped before
// drawing, which looks the same on Windows and right under Wine.
std::u16string LineFeedsOnly(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

// Text in a layout rectangle stays inside it, as GDI+ on Windows does by itself;
// Wine's GDI+ does not clip text drawn into a bitmap, so the clip is set here. A
// 0 x 0 rectangle is a point to centre on and is not clipped.
void DrawClippedString(Gdiplus::GpGraphics* graphics, std::u16string_view original, Gdiplus::GpFont* font,
                       Gdiplus::GpStringFormat* format, Gdiplus::GpBrush* brush, const Gdiplus::RectF& rect) {
  const std::u16string text = LineFeedsOnly(original);
  const INT n = static_cast<INT>(text.size());
  if (rect.Width <= 0.0f || rect.Height <= 0.0f) {
    G::GdipDrawString(graphics, Wide(text), n, font, &rect, format, brush);
    return;
  }
  Gdiplus::GraphicsState state = 0;
  const bool saved = G::GdipSaveGraphics(graphics, &state) == Gdiplus::Ok;
  G::GdipSetClipRect(graphics, rect.X, rect.Y, rect.Width, rect.Height, Gdiplus::CombineModeIntersect);
  G::GdipDrawString(graphics, Wide(text), n, font, &rect, format, brush);
  if (saved) G::GdipRestoreGraphics(graphics, state);
}

}  // namespace

UniqueFont MakeSkinFont(float size, int style) {
  UniqueFontFamily arial;
  G::GdipCreateFontFamilyFromName(L"Arial", nullptr, arial.put());
  Gdiplus::GpFontFamily* family = arial ? arial.get() : GenericSansSerif();
  UniqueFont font;
  if (!family) return font;
  if (G::GdipCreateFont(family, size, style, Gdiplus::UnitPixel, font.put()) != Gdiplus::Ok) {
    font.reset();
    if (Gdiplus::GpFontFamily* generic = GenericSansSerif()) {
      if (G::GdipCreateFont(generic, size, style, Gdiplus::UnitPixel, font.put()) != Gdiplus::Ok) font.reset();
    }
  }
  return font;
}

TextMeasurer::TextMeasurer(float size, std::int32_t width, DisplayScale scale)
    : font_(MakeSkinFont(size, 0)), width_(width) {
  if (G::GdipCreateStringFormat(0, LANG_NEUTRAL, format_.put()) == Gdiplus::Ok) {
    G::GdipSetStringFormatFlags(format_.get(),
                                Gdiplus::StringFormatFlagsLineLimit | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
  }
  screen_ = ::GetDC(nullptr);
  if (screen_) G::GdipCreateFromHDC(screen_, graphics_.put());
  if (graphics_ && !scale.IsLayoutScale())
    G::GdipScaleWorldTransform(graphics_.get(), scale.factor(), scale.factor(), Gdiplus::MatrixOrderPrepend);
  G::GdipCreateRegion(region_.put());
}

TextMeasurer::~TextMeasurer() {
  region_.reset();
  graphics_.reset();
  if (screen_) ::ReleaseDC(nullptr, screen_);
}

void TextMeasurer::Measure(std::u16string_view text, std::int32_t* outWidth, std::int32_t* outHeight) {
  Gdiplus::Rect bounds(0, 0, 0, 0);
  if (font_ && format_ && graphics_ && region_ && !text.empty()) {
    const Gdiplus::CharacterRange range(0, static_cast<INT>(text.size()));
    const Gdiplus::RectF layout(0.0f, 0.0f, static_cast<Gdiplus::REAL>(width_), 32767.0f);
    Gdiplus::GpRegion* regions[1] = {region_.get()};
    if (G::GdipSetStringFormatMeasurableCharacterRanges(format_.get(), 1, &range) == Gdiplus::Ok &&
        G::GdipMeasureCharacterRanges(graphics_.get(), Wide(text), static_cast<INT>(text.size()), font_.get(), layout,
                                      format_.get(), 1, regions) == Gdiplus::Ok) {
      if (G::GdipGetRegionBoundsI(region_.get(), graphics_.get(), &bounds) != Gdiplus::Ok) {
        bounds = Gdiplus::Rect(0, 0, 0, 0);
      }
    }
  }
  if (outWidth) *outWidth = bounds.Width;
  if (outHeight) *outHeight = bounds.Height;
}

void MeasureText(std::u16string_view text, float size, std::int32_t width, std::int32_t* outWidth,
                 std::int32_t* outHeight, DisplayScale scale) {
  TextMeasurer measurer(size, width, scale);
  measurer.Measure(text, outWidth, outHeight);
}

UniqueStringFormat MakeStringFormat(int flags, int horizontal, int vertical) {
  UniqueStringFormat format;
  if (G::GdipCreateStringFormat(flags, LANG_NEUTRAL, format.put()) != Gdiplus::Ok) return format;
  G::GdipSetStringFormatAlign(format.get(), static_cast<Gdiplus::StringAlignment>(horizontal));
  G::GdipSetStringFormatLineAlign(format.get(), static_cast<Gdiplus::StringAlignment>(vertical));
  return format;
}

UniqueBrush MakeSolidBrush(std::uint32_t argb) {
  Gdiplus::GpSolidFill* fill = nullptr;
  G::GdipCreateSolidFill(argb, &fill);
  return UniqueBrush(fill);
}

void DrawShadowedText(Gdiplus::GpGraphics* graphics, std::u16string_view text, Gdiplus::GpFont* font,
                      Gdiplus::GpStringFormat* format, Gdiplus::GpBrush* shadow, const Gdiplus::RectF& shadowRect,
                      Gdiplus::GpBrush* brush, const Gdiplus::RectF& textRect) {
  if (!graphics || !font || text.empty()) return;
  if (shadow) DrawClippedString(graphics, text, font, format, shadow, shadowRect);
  if (brush) DrawClippedString(graphics, text, font, format, brush, textRect);
}

}  // namespace touch
