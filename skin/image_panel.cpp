// Image panels and the running band.
#include "skin/image_panel.h"

namespace touch {

// Loads a base picture and an optional overlay from the artwork set for the surfaces' scale, and
// draws both faded onto the frame. Geometry and the dirty flag live in logic_. Setup comes before
// SetOverlay, because it drops any overlay.
bool ImagePanel::Setup(std::int32_t x, std::int32_t y, std::uint16_t baseImageId) {
  base_.reset();
  overlay_.reset();
  base_ = LoadSkinImage(baseImageId, ArtworkFor(surfaces_));
  if (!base_) return false;
  const std::int32_t w = base_->Width();
  const std::int32_t h = base_->Height();
  logic_.Place(x, y, w, h);
  return true;
}

bool ImagePanel::SetOverlay(std::uint16_t imageId, std::int32_t offsetX, std::int32_t offsetY) {
  overlay_ = LoadSkinImage(imageId, ArtworkFor(surfaces_));
  if (!overlay_) return false;
  const std::int32_t w = overlay_->Width();
  const std::int32_t h = overlay_->Height();
  logic_.SetOverlayGeometry(offsetX, offsetY, w, h);
  return true;
}

void ImagePanel::Draw(std::uint8_t alpha, bool force) {
  if (!logic_.dirty && !force) return;
  // Cleared before the checks below, so a panel that cannot draw waits for the next change or a
  // forced draw.
  logic_.dirty = false;
  if (!base_ || !surfaces_) return;
  UniqueGraphics graphics = surfaces_->frame.MakeGraphics();
  if (!graphics) return;
  UniqueImageAttributes fade = MakeFadeAttributes(FadeFactor(alpha));
  for (const auto& strip : logic_.BaseStrips()) {
    // Each strip brings its own source offset, which makes the shifted base wrap around.
    DrawImageFaded(graphics.get(), base_.get(), fade.get(), strip.dst, strip.src.x, strip.src.y);
  }
  if (overlay_) DrawImageFaded(graphics.get(), overlay_.get(), fade.get(), logic_.rect(), 0, 0);
}

}  // namespace touch
