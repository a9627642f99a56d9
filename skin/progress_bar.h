// The thin bar under the touch trail that shows how far the installation has got:
// the skin's colour band (the waiting bar's base picture) drawn faintly along its
// whole width as the track, and at full strength over the part that is done.
#pragma once

#include <cstdint>
#include <memory>

#include "core/progress_fill.h"
#include "skin/draw_surface.h"
#include "skin/skin_image.h"

namespace touch {

class ProgressBar {
 public:
  explicit ProgressBar(const SkinSurfaces* surfaces) : surfaces_(surfaces) {}

  // Loads the band picture, which gives the bar its size; false without it.
  bool Setup(std::int32_t x, std::int32_t y, std::uint16_t bandImageId);
  void SetCount(std::uint32_t done, std::uint32_t total) { fill_.SetCount(done, total); }
  // One animation tick; true when the fill moved.
  bool Step() { return fill_.Step(); }

  void Draw(std::uint8_t alpha, bool force);

  bool dirty() const { return fill_.dirty; }
  SkinRect rect() const { return SkinRect{x_, y_, fill_.width, height_}; }
  const ProgressFill& fill() const { return fill_; }

 private:
  const SkinSurfaces* surfaces_;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::int32_t height_ = 0;
  ProgressFill fill_;
  std::unique_ptr<SkinImage> band_;
};

}  // namespace touch
