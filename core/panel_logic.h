// An image panel's geometry: where the base image and the overlay go, the running
// band's shift (3 pixels per step, wrapping at the base width) and the one or two
// strips that draw a shifted base image.
#pragma once

#include <cstdint>
#include <vector>

#include "core/skin_color.h"

namespace touch {

inline constexpr std::int32_t kMarqueeStepPixels = 3;

struct PanelLogic {
  bool dirty = false;
  bool marquee = false;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t baseOffsetX = 0;
  std::int32_t baseOffsetY = 0;
  std::int32_t panelWidth = 0;
  std::int32_t panelHeight = 0;
  std::int32_t shift = 0;  // 0 <= shift < base width
  std::int32_t baseWidth = 0;
  std::int32_t baseHeight = 0;

  // A base image of w x h at (px, py): offset (0, 0), panel size = base size,
  // shift 0, dirty. Leaves the marquee flag alone.
  void Place(std::int32_t px, std::int32_t py, std::int32_t w, std::int32_t h);
  // An overlay of w x h: the base moves to (ox, oy), the panel takes the overlay's
  // size. The dirty flag is left alone.
  void SetOverlayGeometry(std::int32_t ox, std::int32_t oy, std::int32_t w, std::int32_t h);
  // One timer tick of the running band. Skipped while the base width is 0 (no
  // decodable base image): there is nothing to wrap around.
  void MarqueeStep();

  struct Blit {
    SkinRect dst;
    SkinRect src;  // same size as dst
  };
  // The base image's draws: one at shift 0, else the left part moved right by the
  // shift followed by the right part brought in at the left edge.
  std::vector<Blit> BaseStrips() const;
  // Rectangle erased before an incremental redraw.
  SkinRect rect() const { return SkinRect{x, y, panelWidth, panelHeight}; }
};

}  // namespace touch
