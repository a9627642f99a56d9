// The progress bar's picture.
#include "skin/progress_bar.h"

namespace touch {
namespace {
// The track is the band at a quarter of the page's alpha.
constexpr float kTrackStrength = 0.25f;
}  // namespace

bool ProgressBar::Setup(std::int32_t x, std::int32_t y, std::uint16_t bandImageId) {
  band_ = LoadSkinImage(bandImageId, ArtworkFor(surfaces_));
  if (!band_) return false;
  x_ = x;
  y_ = y;
  fill_ = ProgressFill{};
  fill_.width = band_->Width();
  height_ = band_->Height();
  fill_.dirty = true;
  return true;
}

void ProgressBar::Draw(std::uint8_t alpha, bool force) {
  if (!fill_.dirty && !force) return;
  fill_.dirty = false;
  if (!band_ || !surfaces_) return;
  UniqueGraphics graphics = surfaces_->frame.MakeGraphics();
  if (!graphics) return;
  // The done part and the track beside it, each from its own part of the band.
  const std::int32_t shown = fill_.shown < 0 ? 0 : fill_.shown > fill_.width ? fill_.width : fill_.shown;
  if (shown > 0) {
    UniqueImageAttributes done = MakeFadeAttributes(FadeFactor(alpha));
    DrawImageFaded(graphics.get(), band_.get(), done.get(), SkinRect{x_, y_, shown, height_}, 0, 0);
  }
  if (shown < fill_.width) {
    UniqueImageAttributes track = MakeFadeAttributes(FadeFactor(alpha) * kTrackStrength);
    DrawImageFaded(graphics.get(), band_.get(), track.get(), SkinRect{x_ + shown, y_, fill_.width - shown, height_},
                   shown, 0);
  }
}

}  // namespace touch
