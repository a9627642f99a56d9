// A base image with an optional overlay; the base can be drawn shifted with
// wrap-around, which the marquee step turns into a running band (the waiting bar).
#pragma once

#include <cstdint>
#include <memory>

#include "core/panel_logic.h"
#include "skin/draw_surface.h"
#include "skin/skin_image.h"

namespace touch {

class ImagePanel {
 public:
  explicit ImagePanel(const SkinSurfaces* surfaces) : surfaces_(surfaces) {}

  // Drops both images and loads the base; false without it (nothing is drawn).
  bool Setup(std::int32_t x, std::int32_t y, std::uint16_t baseImageId);
  // The overlay at (x, y); the base moves to (offsetX, offsetY). False without it.
  bool SetOverlay(std::uint16_t imageId, std::int32_t offsetX, std::int32_t offsetY);
  void MarqueeStep() { logic_.MarqueeStep(); }
  void SetMarquee(bool on) { logic_.marquee = on; }
  bool marquee() const { return logic_.marquee; }

  void Draw(std::uint8_t alpha, bool force);

  bool dirty() const { return logic_.dirty; }
  void MarkDirty() { logic_.dirty = true; }
  // The panel rectangle, erased before an incremental redraw.
  SkinRect rect() const { return logic_.rect(); }
  PanelLogic& logic() { return logic_; }
  const PanelLogic& logic() const { return logic_; }

 private:
  const SkinSurfaces* surfaces_;
  PanelLogic logic_;
  std::unique_ptr<SkinImage> base_;
  std::unique_ptr<SkinImage> overlay_;
};

}  // namespace touch
