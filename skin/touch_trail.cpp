// The touch trail's glows, drawn turned about each of the six newest points.
#include "skin/touch_trail.h"

#include <cstdlib>
#include <ctime>

namespace touch {

namespace G = Gdiplus::DllExports;

std::uint32_t CrtTrailRandom::Now() { return static_cast<std::uint32_t>(std::time(nullptr)); }
void CrtTrailRandom::Seed(std::uint32_t seed) { std::srand(seed); }
int CrtTrailRandom::Next() { return std::rand(); }

void TouchTrail::Reset() {
  glowImages_.clear();
  logic_.Reset();
}

bool TouchTrail::AddGlow(std::int32_t offsetX, std::int32_t offsetY, std::uint16_t imageId) {
  auto image = LoadSkinImage(imageId, ArtworkFor(surfaces_));
  if (!image) return false;
  const std::int32_t w = image->Width();
  const std::int32_t h = image->Height();
  logic_.AddGlow(GlowGeometry{offsetX, offsetY, w, h});
  glowImages_.push_back(std::move(image));
  return true;
}

bool TouchTrail::Tick() { return logic_.Tick(random_ ? *random_ : static_cast<TrailRandom&>(crt_)); }

void TouchTrail::Erase() {
  SkinRect r;
  if (surfaces_ && logic_.EraseRect(r)) EraseFromBackground(*surfaces_, r);
}

void TouchTrail::Draw(std::uint8_t alpha, bool force) {
  if (!logic_.dirty && !force) return;
  logic_.dirty = false;
  if (logic_.glows.empty() || !surfaces_) return;
  UniqueGraphics graphics = surfaces_->frame.MakeGraphics();
  if (!graphics) return;
  for (const auto& step : logic_.DrawPlan(alpha)) {
    UniqueImageAttributes fade = MakeFadeAttributes(step.factor);
    // Each point's turn is prepended to the world transform the surface handed
    // out, which carries the display scale; restoring that state after the
    // point (rather than resetting to identity) keeps the next point scaled.
    Gdiplus::GraphicsState saved = 0;
    if (G::GdipSaveGraphics(graphics.get(), &saved) != Gdiplus::Ok) return;
    G::GdipTranslateWorldTransform(graphics.get(), step.translateX, step.translateY, Gdiplus::MatrixOrderPrepend);
    G::GdipRotateWorldTransform(graphics.get(), step.angle, Gdiplus::MatrixOrderPrepend);
    for (std::size_t i = 0; i < logic_.glows.size(); ++i) {
      const GlowGeometry& g = logic_.glows[i];
      DrawImageFaded(graphics.get(), glowImages_[i].get(), fade.get(), SkinRect{g.offsetX, g.offsetY, g.width, g.height},
                     0, 0);
    }
    G::GdipRestoreGraphics(graphics.get(), saved);
  }
}

}  // namespace touch
