// Touch trail motion: ring of points, Bezier paths, radius, erase box, draw order.
#include "core/trail_logic.h"

#include <algorithm>
#include <cmath>

namespace touch {

namespace {

// rand() rem m; a non-positive m (a glow group wider than the area) yields 0
// instead of dividing by zero, which keeps every point at the lower bound.
std::int32_t RandRem(TrailRandom& random, std::int32_t m) {
  // The number is drawn even when m is not positive, so each call consumes exactly one and later
  // draws keep their place in the sequence.
  const int r = random.Next();
  return m > 0 ? r % m : 0;
}

}  // namespace

// The old path stays in memory, but pathIndex 0 makes the next moving tick build a new one before
// it reads a point.
void TrailLogic::Reset() {
  glows.clear();
  angle = 0.0f;
  tickCounter = 0;
  radius = 0;
  pathIndex = 0;
  dirty = true;
  active = false;
  x = 103;
  y = 50;
  areaWidth = 500;
  areaHeight = 280;
  current = 0;
  ring = {};
  ring[0].x = areaWidth / 2;
  ring[0].y = areaHeight / 2;
}

// Takes the bounding box of all glows around the trail point and keeps the distance to its
// farthest corner, which no rotation about that point can exceed. A single 60 x 80 glow at offset
// (-30, -40) has its corners at distance 50, so the radius is 50.
void TrailLogic::AddGlow(const GlowGeometry& glow) {
  glows.push_back(glow);
  std::int32_t left = glows[0].offsetX, top = glows[0].offsetY;
  std::int32_t right = glows[0].offsetX + glows[0].width, bottom = glows[0].offsetY + glows[0].height;
  for (const auto& g : glows) {
    left = std::min(left, g.offsetX);
    top = std::min(top, g.offsetY);
    right = std::max(right, g.offsetX + g.width);
    bottom = std::max(bottom, g.offsetY + g.height);
  }
  radius = 0;
  const std::int32_t us[2] = {left, right};
  const std::int32_t vs[2] = {top, bottom};
  for (std::int32_t u : us) {
    for (std::int32_t v : vs) {
      const double d = std::sqrt(static_cast<double>(u) * u + static_cast<double>(v) * v);
      radius = std::max(radius, static_cast<std::int32_t>(d));
    }
  }
  dirty = true;
}

bool TrailLogic::Tick(TrailRandom& random) {
  if (!active) return dirty;
  tickCounter += 1;
  if (tickCounter <= 1) return dirty;
  angle += 2.0f;
  // This must come before current advances, because the new path starts at ring[current]. Its
  // first point has t = 0 and equals that start, so the first move of a path changes only the
  // angle.
  if (pathIndex == 0) GeneratePath(random);
  current = Next(current);
  ring[current].x = path[pathIndex].x;
  ring[current].y = path[pathIndex].y;
  ring[current].angle = angle;
  pathIndex += 1;
  if (pathIndex == kTrailPathPoints) pathIndex = 0;
  dirty = true;
  tickCounter = 0;
  return true;
}

void TrailLogic::GeneratePath(TrailRandom& random) {
  const std::int32_t x0 = ring[current].x;
  const std::int32_t y0 = ring[current].y;
  const std::int32_t w = areaWidth;
  const std::int32_t h = areaHeight;
  const std::int32_t r = radius;
  random.Seed(random.Now() * 10u);

  // With w = 500 and r = 100 the control points' x lies in 50 to 449.
  const std::int32_t p1x = RandRem(random, w - r) + r / 2;
  const std::int32_t p1y = RandRem(random, h - r) + r / 2;
  const std::int32_t p2x = RandRem(random, w - r) + r / 2;
  const std::int32_t p2y = RandRem(random, h - r) + r / 2;
  std::int32_t p3x, p3y;
  // The end point lies in the other half, at least r from the border: with w = 500 and r = 100, a
  // start at x0 = 300 gives 100 to 249, and one at 250 gives 250 to 400.
  if (x0 > w / 2) {
    p3x = std::max(RandRem(random, w / 2), r);
  } else {
    p3x = std::min(RandRem(random, w / 2) + w / 2, w - r);
  }
  if (y0 > h / 2) {
    p3y = std::max(RandRem(random, h / 2), r);
  } else {
    p3y = std::min(RandRem(random, h / 2) + h / 2, h - r);
  }

  pathEnd = TrailPoint{p3x, p3y};

  // Power form of the cubic, every coefficient and intermediate stored as float so
  // that the x87 (Windows) and SSE (native) builds produce the same points.
  const float cx = 3.0f * static_cast<float>(p1x - x0);
  // The coefficients give the offset from the start, a*t^3 + b*t^2 + c*t. For x values 250, 280,
  // 310, 340 they are c = 90, b = 0, a = 0, so the last point, at t near 0.98, is 250 + 88 = 338.
  const float bx = 3.0f * static_cast<float>(p2x - p1x) - cx;
  const float ax = static_cast<float>(p3x - x0) - cx - bx;
  const float cy = 3.0f * static_cast<float>(p1y - y0);
  const float by = 3.0f * static_cast<float>(p2y - p1y) - cy;
  const float ay = static_cast<float>(p3y - y0) - cy - by;
  float t = 0.0f;
  for (int k = 0; k < kTrailPathPoints; ++k) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    float sx = ax * t3;
    const float bxt = bx * t2;
    sx = sx + bxt;
    const float cxt = cx * t;
    sx = sx + cxt;
    float sy = ay * t3;
    const float byt = by * t2;
    sy = sy + byt;
    const float cyt = cy * t;
    sy = sy + cyt;
    path[k].x = x0 + static_cast<std::int32_t>(sx);
    path[k].y = y0 + static_cast<std::int32_t>(sy);
    t = t + 0.02f;
  }
}

bool TrailLogic::EraseRect(SkinRect& out) const {
  if (!dirty) return false;
  int i = Previous(current);
  std::int32_t minX = ring[i].x, maxX = ring[i].x, minY = ring[i].y, maxY = ring[i].y;
  // Five steps back from the point before the newest visit the remaining slots and end at the
  // newest itself.
  for (int n = 0; n < kTrailRingSize - 1; ++n) {
    i = Previous(i);
    if (ring[i].x == 0 || ring[i].y == 0) continue;
    minX = std::min(minX, ring[i].x);
    maxX = std::max(maxX, ring[i].x);
    minY = std::min(minY, ring[i].y);
    maxY = std::max(maxY, ring[i].y);
  }
  // The area's origin turns ring positions into window coordinates. With x = 103, radius 50 and
  // points from 200 to 260, the left edge is 253 and the width 160.
  out = SkinRect{x + minX - radius, y + minY - radius, 2 * radius + maxX - minX, 2 * radius + maxY - minY};
  return true;
}

std::vector<TrailLogic::DrawStep> TrailLogic::DrawPlan(std::uint8_t alpha) const {
  std::vector<DrawStep> out;
  const float step = static_cast<float>(alpha) / 255.0f / 6.0f;
  float a = step;
  int i = current;
  for (int n = 0; n < kTrailRingSize; ++n) {
    i = Next(i);
    const TrailNode& e = ring[i];
    if (e.placed()) {
      out.push_back(DrawStep{static_cast<float>(x + e.x), static_cast<float>(y + e.y), e.angle, a});
    }
    // The factor grows for skipped slots too, so the newest point gets about alpha / 255 however
    // few points are placed.
    a = a + step;
  }
  return out;
}

}  // namespace touch
