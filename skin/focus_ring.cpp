// The focus ring's outline; see focus_ring.h.
#include "skin/focus_ring.h"

#include <algorithm>

#include "core/contrast.h"

namespace touch {

namespace G = Gdiplus::DllExports;

namespace {
constexpr float kRingWidth = 2.0f;
// Drawn with pixel n spanning coordinates n to n + 1 (at every scale, so that a
// layout pixel is whole screen pixels): a two-pixel line on coordinate 2 covers
// exactly the second and third row and column from each edge.
constexpr float kRingInset = 2.0f;
constexpr float kCornerDiameter = 6.0f;
// The band, in layout pixels from the rectangle's edge, whose face the ring hides.
constexpr std::int32_t kBandFrom = 1, kBandTo = 3;
}  // namespace

double RingBandLuminance(const DrawSurface& surface, const SkinRect& r) {
  std::uint32_t* bits = surface.bits();
  if (!bits) return 0.0;
  ::GdiFlush();
  const DisplayScale scale = surface.scale();
  const SkinRect outer = scale.Cover(SkinRect{r.x + kBandFrom, r.y + kBandFrom, r.width - 2 * kBandFrom,
                                               r.height - 2 * kBandFrom});
  const SkinRect inner = scale.Cover(SkinRect{r.x + kBandTo, r.y + kBandTo, r.width - 2 * kBandTo,
                                               r.height - 2 * kBandTo});
  double sum = 0.0;
  std::int64_t count = 0;
  for (std::int32_t y = std::max(outer.y, 0); y < std::min(outer.y + outer.height, surface.height()); ++y) {
    for (std::int32_t x = std::max(outer.x, 0); x < std::min(outer.x + outer.width, surface.width()); ++x) {
      const bool inside = x >= inner.x && x < inner.x + inner.width && y >= inner.y && y < inner.y + inner.height;
      if (inside) continue;
      // Premultiplied: the channels are the colour as it shows over black.
      const std::uint32_t p = bits[static_cast<std::int64_t>(y) * surface.width() + x];
      sum += RelativeLuminance(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                               static_cast<std::uint8_t>(p));
      ++count;
    }
  }
  return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

void DrawFocusRing(Gdiplus::GpGraphics* graphics, const DrawSurface& surface, const SkinRect& r, std::uint8_t alpha) {
  const float w = static_cast<float>(r.width) - 2 * kRingInset;
  const float h = static_cast<float>(r.height) - 2 * kRingInset;
  if (!graphics || w <= 0 || h <= 0) return;
  // The face is drawn already: let it reach the pixels before they are read.
  G::GdipFlush(graphics, Gdiplus::FlushIntentionSync);
  const SkinColor color = FocusRingColorOver(RingBandLuminance(surface, r));
  const float x = static_cast<float>(r.x) + kRingInset, y = static_cast<float>(r.y) + kRingInset;
  const float d = std::min({kCornerDiameter, w, h});
  UniquePath path;
  if (G::GdipCreatePath(Gdiplus::FillModeAlternate, path.put()) != Gdiplus::Ok) return;
  G::GdipAddPathArc(path.get(), x, y, d, d, 180.0f, 90.0f);
  G::GdipAddPathArc(path.get(), x + w - d, y, d, d, 270.0f, 90.0f);
  G::GdipAddPathArc(path.get(), x + w - d, y + h - d, d, d, 0.0f, 90.0f);
  G::GdipAddPathArc(path.get(), x, y + h - d, d, d, 90.0f, 90.0f);
  G::GdipClosePathFigure(path.get());
  UniquePen pen;
  // In world units: the width scales with the display as the outline does.
  if (G::GdipCreatePen1(ArgbAtAlpha(color, alpha), kRingWidth, Gdiplus::UnitWorld, pen.put()) != Gdiplus::Ok) return;
  Gdiplus::PixelOffsetMode offsetMode = Gdiplus::PixelOffsetModeDefault;
  G::GdipGetPixelOffsetMode(graphics, &offsetMode);
  G::GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHalf);
  G::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
  G::GdipDrawPath(graphics, pen.get(), path.get());
  G::GdipSetPixelOffsetMode(graphics, offsetMode);
}

}  // namespace touch
