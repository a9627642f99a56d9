// Image panel geometry and the running band.
#include "core/panel_logic.h"

namespace touch {

void PanelLogic::Place(std::int32_t px, std::int32_t py, std::int32_t w, std::int32_t h) {
  dirty = true;
  x = px;
  y = py;
  baseOffsetX = 0;
  baseOffsetY = 0;
  panelWidth = baseWidth = w;
  panelHeight = baseHeight = h;
  shift = 0;
}

void PanelLogic::SetOverlayGeometry(std::int32_t ox, std::int32_t oy, std::int32_t w, std::int32_t h) {
  baseOffsetX = ox;
  baseOffsetY = oy;
  // baseWidth and baseHeight stay as they are, so the band goes on wrapping at the image's width,
  // not the overlay's.
  panelWidth = w;
  panelHeight = h;
}

void PanelLogic::MarqueeStep() {
  if (!marquee || baseWidth <= 0) return;
  // At width 100, shift 98 becomes 101 % 100 = 1, so it stays below the width.
  shift = (shift + kMarqueeStepPixels) % baseWidth;
  dirty = true;
}

std::vector<PanelLogic::Blit> PanelLogic::BaseStrips() const {
  const std::int32_t bx = x + baseOffsetX;
  const std::int32_t by = y + baseOffsetY;
  const std::int32_t w = baseWidth;
  const std::int32_t h = baseHeight;
  if (shift <= 0 || shift >= w) return {Blit{{bx, by, w, h}, {0, 0, w, h}}};
  const std::int32_t s = shift;
  // Width 100, shift 30: columns 0 to 69 go to bx + 30, columns 70 to 99 to bx.
  return {Blit{{bx + s, by, w - s, h}, {0, 0, w - s, h}}, Blit{{bx, by, s, h}, {w - s, 0, s, h}}};
}

}  // namespace touch
