// The focus ring's outline; see focus_ring.h.
#include "skin/focus_ring.h"

#include <algorithm>

namespace touch {

namespace G = Gdiplus::DllExports;

namespace {
constexpr float kRingWidth = 1.0f;
// GDI+ centres pixel n on coordinate n: a one-pixel line on n covers exactly the
// pixels n, so the ring's lines run on the second row and column from each edge.
constexpr float kRingInset = 1.0f;
constexpr float kCornerDiameter = 6.0f;
}  // namespace

void DrawFocusRing(Gdiplus::GpGraphics* graphics, const SkinRect& r, std::uint8_t alpha) {
  const float w = static_cast<float>(r.width - 1) - 2 * kRingInset;
  const float h = static_cast<float>(r.height - 1) - 2 * kRingInset;
  if (!graphics || w <= 0 || h <= 0) return;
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
  if (G::GdipCreatePen1(ArgbAtAlpha(SkinColorFromWord(kButtonBlueWord), alpha), kRingWidth, Gdiplus::UnitPixel,
                        pen.put()) != Gdiplus::Ok)
    return;
  G::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
  G::GdipDrawPath(graphics, pen.get(), path.get());
}

}  // namespace touch
