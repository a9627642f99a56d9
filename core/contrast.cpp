// Relative luminance and contrast ratio; see contrast.h.
#include "core/contrast.h"

#include <cmath>

namespace touch {
namespace {
// Undoes the sRGB transfer curve: near black it is a straight line, above that a power curve.
// Channel 10 is 0.0392 and takes the line, giving about 0.003; channel 11 is 0.0431 and takes the
// curve.
double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

double RelativeLuminance(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return 0.2126 * Linear(red) + 0.7152 * Linear(green) + 0.0722 * Linear(blue);
}

double ContrastRatio(double luminanceA, double luminanceB) {
  const double hi = luminanceA > luminanceB ? luminanceA : luminanceB;
  const double lo = luminanceA > luminanceB ? luminanceB : luminanceA;
  // The 0.05 also keeps the divisor above zero for black: white on black is 1.05 / 0.05 = 21.
  return (hi + 0.05) / (lo + 0.05);
}

SkinColor FocusRingColorOver(double faceLuminance) {
  const double dark = ContrastRatio(faceLuminance, RelativeLuminance(kRingDark.red, kRingDark.green, kRingDark.blue));
  // 1.0 is the luminance of kRingLight, pure white; a tie goes to the dark ring.
  const double light = ContrastRatio(faceLuminance, 1.0);
  return dark >= light ? kRingDark : kRingLight;
}

}  // namespace touch
