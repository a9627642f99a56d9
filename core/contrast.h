// Colour contrast as the accessibility guidelines measure it: the relative
// luminance of an sRGB colour and the ratio (L1 + 0.05) / (L2 + 0.05) of two of
// them, from 1 (the same) to 21 (black on white). The focus ring picks the one
// of its two colours that stands out more from the face it is drawn over.
#pragma once

#include <cstdint>

#include "core/skin_color.h"

namespace touch {

// 0 (black) to 1 (white), from 8-bit sRGB channels.
double RelativeLuminance(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// The lighter's luminance + 0.05 over the darker's + 0.05; order does not matter.
double ContrastRatio(double luminanceA, double luminanceB);

// The ring's two colours: a deep navy for light faces, white for dark ones.
// Between them every face gets at least 3.8:1 (the worst face, luminance about
// 0.22, has that much to both).
inline constexpr SkinColor kRingDark{255, 0x0A, 0x2A, 0x40};
inline constexpr SkinColor kRingLight{255, 0xFF, 0xFF, 0xFF};
SkinColor FocusRingColorOver(double faceLuminance);

}  // namespace touch
