// The Installing page's decoration: five glows around a trail point that glides
// along random curves over a 500 x 280 area, turning, with a fading trail of its
// five previous positions. The motion is TrailLogic; the random source is the C
// runtime's srand/rand seeded with 10 x time(nullptr).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/trail_logic.h"
#include "skin/draw_surface.h"
#include "skin/skin_image.h"

namespace touch {

class CrtTrailRandom final : public TrailRandom {
 public:
  std::uint32_t Now() override;
  void Seed(std::uint32_t seed) override;
  int Next() override;
};

class TouchTrail {
 public:
  explicit TouchTrail(const SkinSurfaces* surfaces) : surfaces_(surfaces) {}

  void Reset();
  bool AddGlow(std::int32_t offsetX, std::int32_t offsetY, std::uint16_t imageId);
  bool Tick();
  // Copies the background over what the trail covers (nothing while not dirty).
  void Erase();
  void Draw(std::uint8_t alpha, bool force);

  void SetActive(bool on) { logic_.active = on; }
  bool active() const { return logic_.active; }
  bool dirty() const { return logic_.dirty; }
  void MarkDirty() { logic_.dirty = true; }
  // The whole trail area (the rectangle Erase may touch is within it, widened by
  // the radius).
  SkinRect rect() const { return SkinRect{logic_.x, logic_.y, logic_.areaWidth, logic_.areaHeight}; }
  TrailLogic& logic() { return logic_; }
  const TrailLogic& logic() const { return logic_; }
  // Replaces the C runtime source (tests); null restores it.
  void SetRandom(TrailRandom* random) { random_ = random; }

 private:
  const SkinSurfaces* surfaces_;
  TrailLogic logic_;
  std::vector<std::unique_ptr<SkinImage>> glowImages_;  // parallel to logic_.glows
  CrtTrailRandom crt_;
  TrailRandom* random_ = nullptr;
};

}  // namespace touch
