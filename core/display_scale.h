// The window's scale on a screen of a given DPI. The whole layout (window size,
// widget rectangles, image places, font sizes, hit tests) is written in units of
// a 96-DPI screen; on a screen at 150 % or 200 % the window is drawn s times as
// large, s = DPI / 96, so that its text and artwork are as sharp as the rest of
// the screen. These rules turn layout units into screen pixels and back, and pick
// the artwork set that an image is drawn from.
#pragma once

#include <cstdint>

#include "core/skin_color.h"

namespace touch {

inline constexpr std::uint32_t kLayoutDpi = 96;

class DisplayScale {
 public:
  DisplayScale() = default;
  // 0 (no answer from the system) stands for the layout's own 96 DPI.
  explicit DisplayScale(std::uint32_t dpi) : dpi_(dpi == 0 ? kLayoutDpi : dpi) {}

  std::uint32_t dpi() const { return dpi_; }
  bool IsLayoutScale() const { return dpi_ == kLayoutDpi; }
  // s as a GDI+ world transform takes it.
  float factor() const { return static_cast<float>(dpi_) / static_cast<float>(kLayoutDpi); }

  // A length or coordinate of the layout in screen pixels, halves rounded away
  // from zero (MulDiv's rule): 706 is 1059 at 144 DPI and 1412 at 192 DPI.
  std::int32_t ToScreen(std::int32_t layout) const;
  // The layout coordinate of a screen pixel: the layout pixel under its centre,
  // so every screen pixel that a widget's picture mostly covers hits that widget.
  std::int32_t ToLayout(std::int32_t screen) const;
  // The smallest rectangle of whole screen pixels that covers a layout rectangle
  // (what erasing a widget must copy when its edges fall between pixels).
  SkinRect Cover(const SkinRect& layout) const;

  friend bool operator==(DisplayScale a, DisplayScale b) { return a.dpi_ == b.dpi_; }
  friend bool operator!=(DisplayScale a, DisplayScale b) { return a.dpi_ != b.dpi_; }

 private:
  std::uint32_t dpi_ = kLayoutDpi;
};

// The artwork is rendered in three sets. A larger set holds every picture at 1.5
// or 2 times its layout size, under the resource id of the picture plus 100 or
// 200 (image 200, the background, is 300 at 150 % and 400 at 200 %).
enum class ArtworkSet : std::uint8_t { Percent100 = 0, Percent150 = 1, Percent200 = 2 };

// The smallest set at least as large as the scale, so that no picture is scaled
// up; above 200 % the 200 % set is the best there is.
ArtworkSet ArtworkSetFor(float scale);
inline ArtworkSet ArtworkSetFor(DisplayScale scale) { return ArtworkSetFor(scale.factor()); }
float ArtworkSetScale(ArtworkSet set);
// The next smaller set (the 100 % set stays itself): where a picture missing
// from one set is looked for next.
ArtworkSet SmallerArtworkSet(ArtworkSet set);
std::uint32_t ArtworkResourceId(std::uint16_t layoutId, ArtworkSet set);

}  // namespace touch
