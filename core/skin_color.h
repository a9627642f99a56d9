// Colours and alphas shared by every skin widget: the SkinColor byte layout, the
// rule that scales a colour by its page's fade level, and the shadow strengths.
#pragma once

#include <cstdint>

namespace touch {

// One text colour, in the memory order alpha, red, green, blue. Widgets set one by
// storing a single little-endian word, so 0xFFFFFFFE is white at alpha 254.
struct SkinColor {
  std::uint8_t alpha = 0;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

inline constexpr std::uint32_t kWhiteWord = 0xFFFFFFFEu;       // white, alpha 254
inline constexpr std::uint32_t kButtonBlueWord = 0xE9A000FEu;  // (254, 0, 160, 233)

constexpr SkinColor SkinColorFromWord(std::uint32_t word) {
  return SkinColor{static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>((word >> 8) & 0xFF),
                   static_cast<std::uint8_t>((word >> 16) & 0xFF), static_cast<std::uint8_t>(word >> 24)};
}

// Shadow strengths: the shadow is black at trunc(page alpha x k / 255).
inline constexpr std::uint8_t kCaptionShadow = 50;  // SkinButton caption
inline constexpr std::uint8_t kTitleShadow = 80;    // WrappedText text and rules
inline constexpr std::uint8_t kLabelShadow = 100;   // TextLabel and ScrollText lines

// trunc(a x p / 255): a colour's own alpha scaled by the page alpha.
constexpr std::uint8_t ScaleAlpha(std::uint8_t a, std::uint8_t p) {
  return static_cast<std::uint8_t>((static_cast<unsigned>(a) * p) / 255u);
}

// The GDI+ ARGB value of c drawn at page alpha p.
constexpr std::uint32_t ArgbAtAlpha(SkinColor c, std::uint8_t p) {
  return (static_cast<std::uint32_t>(ScaleAlpha(c.alpha, p)) << 24) | (static_cast<std::uint32_t>(c.red) << 16) |
         (static_cast<std::uint32_t>(c.green) << 8) | c.blue;
}

// Black at the shadow alpha of strength k for page alpha p.
constexpr std::uint32_t ShadowArgb(std::uint8_t p, std::uint8_t k) {
  return static_cast<std::uint32_t>(ScaleAlpha(k, p)) << 24;
}

// The same colour's red, green and blue with alpha 0 (the transparent ends of the
// license box's gradients keep the text colour, not black).
constexpr std::uint32_t TransparentOf(SkinColor c) {
  return (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) | c.blue;
}

// The alpha scale of the fade colour matrix for page alpha p.
constexpr float FadeFactor(std::uint8_t p) { return static_cast<float>(p) / 255.0f; }

// A page whose alpha is 15 or less is left out of the full repaint.
inline constexpr std::uint8_t kPageHiddenAlpha = 15;
constexpr bool PageVisible(std::uint8_t pageAlpha) { return pageAlpha > kPageHiddenAlpha; }

// A rectangle in window pixels.
struct SkinRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool operator==(const SkinRect&) const = default;
};

}  // namespace touch
