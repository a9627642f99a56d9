// Layout units and screen pixels, and the choice of artwork set.
#include "core/display_scale.h"

namespace touch {
namespace {

// a x b / c with the quotient rounded half away from zero, in 64 bits.
std::int64_t MulDivRounded(std::int64_t a, std::int64_t b, std::int64_t c) {
  const std::int64_t p = a * b;
  return p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
}

// a x b / c rounded toward minus infinity (or plus infinity with up).
std::int64_t MulDivFloor(std::int64_t a, std::int64_t b, std::int64_t c, bool up = false) {
  std::int64_t p = a * b;
  if (up) p += c - 1;
  return p >= 0 ? p / c : -((-p + c - 1) / c);
}

}  // namespace

std::int32_t DisplayScale::ToScreen(std::int32_t layout) const {
  return static_cast<std::int32_t>(MulDivRounded(layout, dpi_, kLayoutDpi));
}

std::int32_t DisplayScale::ToLayout(std::int32_t screen) const {
  // The pixel's centre, (2 screen + 1) / 2, decides.
  return static_cast<std::int32_t>(MulDivFloor(2 * static_cast<std::int64_t>(screen) + 1, kLayoutDpi, 2 * dpi_));
}

SkinRect DisplayScale::Cover(const SkinRect& layout) const {
  const std::int64_t left = MulDivFloor(layout.x, dpi_, kLayoutDpi);
  const std::int64_t top = MulDivFloor(layout.y, dpi_, kLayoutDpi);
  const std::int64_t right = MulDivFloor(static_cast<std::int64_t>(layout.x) + layout.width, dpi_, kLayoutDpi, true);
  const std::int64_t bottom =
      MulDivFloor(static_cast<std::int64_t>(layout.y) + layout.height, dpi_, kLayoutDpi, true);
  return SkinRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                  static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

ArtworkSet ArtworkSetFor(float scale) {
  // A scale computed from a rotated transform lands a hair beside 1.5 or 2.
  constexpr float kSlack = 1e-3f;
  if (scale <= 1.0f + kSlack) return ArtworkSet::Percent100;
  if (scale <= 1.5f + kSlack) return ArtworkSet::Percent150;
  return ArtworkSet::Percent200;
}

float ArtworkSetScale(ArtworkSet set) {
  switch (set) {
    case ArtworkSet::Percent100: return 1.0f;
    case ArtworkSet::Percent150: return 1.5f;
    case ArtworkSet::Percent200: return 2.0f;
  }
  return 1.0f;
}

ArtworkSet SmallerArtworkSet(ArtworkSet set) {
  return set == ArtworkSet::Percent200 ? ArtworkSet::Percent150 : ArtworkSet::Percent100;
}

std::uint32_t ArtworkResourceId(std::uint16_t layoutId, ArtworkSet set) {
  return layoutId + 100u * static_cast<std::uint32_t>(set);
}

}  // namespace touch
