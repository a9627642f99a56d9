// Skin button pictures, caption and drawing.
#include "skin/skin_button.h"

#include "skin/focus_ring.h"
#include "skin/skin_font.h"

namespace touch {
namespace {
// A layout width no caption reaches: the measurement is of one unbroken line.
constexpr std::int32_t kOneLineWidth = 32767;
}  // namespace

// Call this before the other setters: it drops the pictures and caption and, on success, resets
// font size and colours. The click callback and focus ring stay.
bool SkinButton::Setup(std::int32_t x, std::int32_t y, std::uint16_t normalImageId) {
  normal_.reset();
  hover_.reset();
  pressed_.reset();
  caption_.reset();
  fit_.reset();
  normal_ = LoadSkinImage(normalImageId, ArtworkFor(surfaces_));
  // Null means no resource could be loaded. A picture that failed to decode is not null; it passes
  // here and gives the button a size of 0 x 0.
  if (!normal_) return false;
  const std::int32_t w = normal_->Width();
  const std::int32_t h = normal_->Height();
  logic_.Place(x, y, w, h);
  fontSize_ = 12.0f;
  normalColor = SkinColorFromWord(kButtonBlueWord);
  pressedColor = SkinColorFromWord(kWhiteWord);
  hoverColor = SkinColorFromWord(kWhiteWord);
  return true;
}

// An id without a resource leaves the pointer null, and Draw then falls back to the normal
// picture.
bool SkinButton::SetPressedImage(std::uint16_t id) {
  pressed_ = LoadSkinImage(id, ArtworkFor(surfaces_));
  logic_.dirty = true;
  return pressed_ != nullptr;
}

bool SkinButton::SetHoverImage(std::uint16_t id) {
  hover_ = LoadSkinImage(id, ArtworkFor(surfaces_));
  logic_.dirty = true;
  return hover_ != nullptr;
}

// The new caption is not measured here but at its next draw, through FittedCaption.
void SkinButton::SetCaption(std::u16string_view text) {
  caption_ = std::u16string(text);
  fit_.reset();
  logic_.dirty = true;
}

void SkinButton::SetFontSize(float size) {
  fontSize_ = size;
  fit_.reset();
  logic_.dirty = true;
}

// Needs a caption, since caption_ is dereferenced unchecked; Draw makes sure of that before it
// calls DrawCaption.
CaptionFit SkinButton::FittedCaption() {
  // Text hinted at another pixel size is a little wider or narrower: a move to
  // a screen of another scale measures again.
  const DisplayScale scale = ScaleOf(surfaces_);
  if (!fit_ || fitScale_ != scale) {
    const std::u16string& text = *caption_;
    // FitCaption gets the caption's one-line width at a given font size from this function; a
    // failed measurement reports 0.
    fit_ = FitCaption(fontSize_, logic_.width, [&text, scale](float size) {
      std::int32_t width = 0;
      MeasureText(text, size, kOneLineWidth, &width, nullptr, scale);
      return static_cast<float>(width);
    });
    // Stored together with the fit, or the comparison above would measure again on every draw.
    fitScale_ = scale;
  }
  return *fit_;
}

void SkinButton::Release(std::int32_t x, std::int32_t y) {
  if (logic_.Release(x, y)) Click();
}

void SkinButton::Click() {
  // Calling an empty std::function would throw, so a button without an action stops here.
  if (!logic_.enabled || !onClick_) return;
  // The action may replace this button's callback; run a copy.
  const std::function<void()> click = onClick_;
  click();
}

void SkinButton::SetFocusRing(bool on) {
  if (focusRing_ == on) return;
  focusRing_ = on;
  logic_.dirty = true;
}

void SkinButton::Draw(std::uint8_t alpha, bool force) {
  if (!logic_.dirty && !force) return;
  // A disabled button uses up the flag without drawing; SetEnabled sets it again, so the button
  // appears once it is enabled.
  logic_.dirty = false;
  if (!surfaces_ || !logic_.enabled) return;
  UniqueGraphics graphics = surfaces_->frame.MakeGraphics();
  if (!graphics) return;
  UniqueImageAttributes fade = MakeFadeAttributes(FadeFactor(alpha));
  SkinImage* picture = nullptr;
  if (logic_.state == ButtonState::Pressed) picture = pressed_.get();
  if (logic_.state == ButtonState::Hover) picture = hover_.get();
  // Covers the normal state as well as a pressed or hover picture that was never set.
  if (!picture) picture = normal_.get();
  const SkinRect r = rect();
  // The rectangle has the normal picture's size, and the source is read at that same size from the
  // top left: with a normal picture 100 wide, a hover picture 120 wide shows its left 100.
  DrawImageFaded(graphics.get(), picture, fade.get(), r, 0, 0);

  if (caption_ && !caption_->empty()) DrawCaption(graphics.get(), alpha);
  if (focusRing_) DrawFocusRing(graphics.get(), surfaces_->frame, r, alpha);
}

void SkinButton::DrawCaption(Gdiplus::GpGraphics* graphics, std::uint8_t alpha) {
  const SkinRect r = rect();
  const CaptionFit fit = FittedCaption();
  UniqueFont font = MakeSkinFont(fit.size, 0);
  // A shrunk caption was measured on one line and is drawn on one line.
  UniqueStringFormat format = MakeStringFormat(fit.shrunk ? Gdiplus::StringFormatFlagsNoWrap : 0, 1, 1);
  // The colour follows the state even where the normal picture stands in for a missing one.
  const SkinColor color = logic_.state == ButtonState::Pressed ? pressedColor
                          : logic_.state == ButtonState::Hover ? hoverColor
                                                               : normalColor;
  UniqueBrush shadow = MakeSolidBrush(ShadowArgb(alpha, kCaptionShadow));
  UniqueBrush brush = MakeSolidBrush(ArgbAtAlpha(color, alpha));
  const auto fx = static_cast<Gdiplus::REAL>(r.x), fy = static_cast<Gdiplus::REAL>(r.y);
  const auto fw = static_cast<Gdiplus::REAL>(r.width), fh = static_cast<Gdiplus::REAL>(r.height);
  // The shadow lies one unit right of and below the text: for a button at (10, 20) the text
  // rectangle starts at (10, 19) and the shadow's at (11, 20).
  DrawShadowedText(graphics, *caption_, font.get(), format.get(), shadow.get(),
                   Gdiplus::RectF(fx + 1, fy, fw, fh), brush.get(), Gdiplus::RectF(fx, fy - 1, fw, fh));
}

}  // namespace touch
