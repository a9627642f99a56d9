// The touch trail's motion without drawing: a ring of the six newest positions of
// the trail point, random cubic Bezier paths across the area, the radius that
// bounds the glow group at any rotation, the rectangle to erase and the order and
// fade factors of a draw.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/skin_color.h"

namespace touch {

inline constexpr int kTrailRingSize = 6;
inline constexpr int kTrailPathPoints = 50;

// The C runtime generator behind the paths. The Windows build seeds srand with
// 10 x time(nullptr) and draws rand(); tests pass a scripted source.
class TrailRandom {
 public:
  virtual ~TrailRandom() = default;
  virtual std::uint32_t Now() = 0;          // calendar time in seconds
  virtual void Seed(std::uint32_t seed) = 0;
  virtual int Next() = 0;                   // 0 to 32767
};

struct TrailNode {
  std::int32_t x = 0;  // relative to the trail area; 0 means not yet placed
  std::int32_t y = 0;
  float angle = 0.0f;
  bool placed() const { return x != 0 && y != 0; }
};

struct GlowGeometry {
  std::int32_t offsetX = 0;  // left of the glow image relative to the trail point
  std::int32_t offsetY = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct TrailPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct TrailLogic {
  bool dirty = false;
  bool active = false;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t areaWidth = 0;
  std::int32_t areaHeight = 0;
  std::int32_t tickCounter = 0;
  std::int32_t radius = 0;
  int current = 0;  // ring index of the newest point; next is (i + 1) % 6
  std::array<TrailNode, kTrailRingSize> ring{};
  float angle = 0.0f;
  std::int32_t pathIndex = 0;
  std::array<TrailPoint, kTrailPathPoints> path{};
  TrailPoint pathEnd{};  // the current path's end point P3, which the path stops short of
  std::vector<GlowGeometry> glows;

  // Area (103, 50, 500 x 280), no glows, the newest point in the area's middle,
  // the other five not yet placed; inactive, dirty.
  void Reset();
  // Appends a glow and recomputes the radius; dirty.
  void AddGlow(const GlowGeometry& glow);
  // One timer tick; the point moves on every second tick while active. True when a
  // redraw is needed.
  bool Tick(TrailRandom& random);
  // A new path of 50 points from the newest point towards the opposite quarter.
  void GeneratePath(TrailRandom& random);

  static int Next(int i) { return (i + 1) % kTrailRingSize; }
  static int Previous(int i) { return (i + kTrailRingSize - 1) % kTrailRingSize; }

  // The rectangle that covers the six points widened by the radius; false (nothing
  // to erase) while not dirty.
  bool EraseRect(SkinRect& out) const;

  struct DrawStep {
    float translateX = 0;  // window position of the trail point
    float translateY = 0;
    float angle = 0;       // degrees, clockwise on screen
    float factor = 0;      // image alpha scale
  };
  // Placed points from the oldest to the newest with their fade factors: the
  // oldest at one sixth of alpha / 255, each newer one a sixth more.
  std::vector<DrawStep> DrawPlan(std::uint8_t alpha) const;
};

}  // namespace touch
