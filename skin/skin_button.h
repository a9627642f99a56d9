// A clickable skin picture: Normal, Pressed and Hover images, an optional centred
// caption with a drop shadow (on one line at a smaller size when it is wider than
// the button allows), and a click callback run on a completed click.
// Mouse logic lives in ButtonLogic; this adds the pictures and the drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/button_logic.h"
#include "core/caption_fit.h"
#include "skin/draw_surface.h"
#include "skin/skin_image.h"

namespace touch {

class SkinButton {
 public:
  // surfaces: see draw_surface.h; must outlive the button.
  explicit SkinButton(const SkinSurfaces* surfaces) : surfaces_(surfaces) {}

  // Drops every image and the caption, then loads the normal image, which sets
  // the size. False when it is missing: no picture, other fields unchanged.
  bool Setup(std::int32_t x, std::int32_t y, std::uint16_t normalImageId);
  // The other two pictures (none is allowed: the normal one stands in). Dirty.
  bool SetPressedImage(std::uint16_t id);
  bool SetHoverImage(std::uint16_t id);
  void SetCaption(std::u16string_view text);
  void SetFontSize(float size);
  void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

  bool Press(std::int32_t x, std::int32_t y, bool available) { return logic_.Press(x, y, available); }
  void Release(std::int32_t x, std::int32_t y);
  bool Hover(std::int32_t x, std::int32_t y, bool available) { return logic_.Hover(x, y, available); }
  // Back to Normal, dirty if it was not (the close handler uses it).
  void SetNormal() { logic_.SetNormal(); }
  // The click without the mouse (the keyboard's Enter or Space on the focused
  // button): the click callback, the state as it is.
  void Click();
  // Whether the button is on screen: one that is not (yet) is drawn as nothing
  // and takes neither the mouse nor a click; back to Normal when it goes. Dirty.
  void SetEnabled(bool on) {
    logic_.enabled = on;
    if (!on) logic_.SetNormal();
    logic_.dirty = true;
  }
  bool enabled() const { return logic_.enabled; }
  // The keyboard focus ring on or off; dirty when that changes.
  void SetFocusRing(bool on);
  bool focusRing() const { return focusRing_; }

  // Draws when dirty or forced at page alpha (nothing while not enabled);
  // clears the dirty flag.
  void Draw(std::uint8_t alpha, bool force);

  bool dirty() const { return logic_.dirty; }
  void MarkDirty() { logic_.dirty = true; }
  ButtonState state() const { return logic_.state; }
  SkinRect rect() const { return SkinRect{logic_.left, logic_.top, logic_.width, logic_.height}; }
  const ButtonLogic& logic() const { return logic_; }
  const std::optional<std::u16string>& caption() const { return caption_; }
  // Caption colours of the three states (normal blue, pressed and hover white).
  SkinColor normalColor = SkinColorFromWord(kButtonBlueWord);
  SkinColor pressedColor = SkinColorFromWord(kWhiteWord);
  SkinColor hoverColor = SkinColorFromWord(kWhiteWord);

 private:
  const SkinSurfaces* surfaces_;
  ButtonLogic logic_;
  float fontSize_ = 12.0f;
  bool focusRing_ = false;
  std::optional<std::u16string> caption_;
  // The caption's size, measured at its first draw after a change of caption,
  // size, picture or display scale (a caption wider than the button is drawn
  // smaller).
  std::optional<CaptionFit> fit_;
  DisplayScale fitScale_;
  CaptionFit FittedCaption();
  void DrawCaption(Gdiplus::GpGraphics* graphics, std::uint8_t alpha);
  std::unique_ptr<SkinImage> normal_;
  std::unique_ptr<SkinImage> pressed_;
  std::unique_ptr<SkinImage> hover_;
  std::function<void()> onClick_;
};

}  // namespace touch
