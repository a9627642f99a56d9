#include "core/trail_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace touch {
namespace {

// Plays back scripted rand() values (then repeats the last) and records the seeds.
class ScriptedRandom final : public TrailRandom {
 public:
  explicit ScriptedRandom(std::deque<int> values = {}) : values_(std::move(values)) {}
  std::uint32_t Now() override { return now; }
  void Seed(std::uint32_t seed) override { seeds.push_back(seed); }
  int Next() override {
    if (values_.empty()) return last_;
    last_ = values_.front();
    values_.pop_front();
    return last_;
  }
  std::uint32_t now = 1000;
  std::vector<std::uint32_t> seeds;

 private:
  std::deque<int> values_;
  int last_ = 0;
};

const GlowGeometry kGlows[] = {
    {-68, 5, 36, 36}, {-55, -50, 36, 36}, {-22, -60, 36, 36}, {8, -50, 36, 36}, {28, -32, 36, 36},
};

TrailLogic FiveGlows() {
  TrailLogic t;
  t.Reset();
  for (const auto& g : kGlows) t.AddGlow(g);
  return t;
}

TEST(TrailLogic, ResetAndRadius) {
  TrailLogic t;
  t.active = true;
  t.Reset();
  EXPECT_FALSE(t.active);
  EXPECT_TRUE(t.dirty);
  EXPECT_EQ(t.x + t.ring[t.current].x, 353);
  EXPECT_EQ(t.y + t.ring[t.current].y, 190);
  for (int i = 1; i < kTrailRingSize; ++i) EXPECT_FALSE(t.ring[i].placed());
  t.AddGlow(kGlows[0]);
  EXPECT_EQ(t.radius, 79);  // farthest corner (-68, 41): sqrt(6305) = 79.4
  const TrailLogic all = FiveGlows();
  EXPECT_EQ(all.radius, 90);  // corner (-68, -60): sqrt(8224) = 90.7
}

TEST(TrailLogic, MovesEverySecondTick) {
  TrailLogic t = FiveGlows();
  ScriptedRandom random;
  t.dirty = false;
  EXPECT_FALSE(t.Tick(random));  // inactive: just the dirty flag
  t.active = true;
  std::vector<bool> moved;
  for (int tick = 1; tick <= 6; ++tick) {
    const int before = t.current;
    t.dirty = false;
    const bool redraw = t.Tick(random);
    moved.push_back(t.current != before);
    EXPECT_EQ(redraw, t.current != before) << tick;
  }
  EXPECT_EQ(moved, (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_EQ(random.seeds, (std::vector<std::uint32_t>{10000}));  // one path for 50 moves
  EXPECT_FLOAT_EQ(t.angle, 6.0f);
  EXPECT_EQ(t.pathIndex, 3);
  // The first point of the path is the start point: two entries share it.
  EXPECT_EQ(t.ring[1].x, 250);
  EXPECT_EQ(t.ring[1].y, 140);
  EXPECT_FLOAT_EQ(t.ring[1].angle, 2.0f);
}

TEST(TrailLogic, PathEndPointLiesInTheOppositeHalf) {
  struct Case {
    int x0, y0, rand;
    int endX, endY;
  };
  const Case cases[] = {
      {251, 141, 0, 90, 90},       // right and below the middle: raised to the radius
      {251, 141, 249, 249, 109},   // 249 rem 250 = 249; 249 rem 140 = 109
      {250, 140, 0, 250, 140},     // exactly the middle counts as the left/top half
      {250, 140, 249, 410, 190},   // 499 lowered to 410; 109 + 140 = 249 lowered to 190
      {100, 200, 32767, 267, 90},  // 32767 rem 250 = 17 (+ 250); rem 140 = 7, raised
  };
  for (const auto& c : cases) {
    TrailLogic t = FiveGlows();
    t.ring[t.current] = TrailNode{c.x0, c.y0, 0.0f};
    ScriptedRandom random({c.rand, c.rand, c.rand, c.rand, c.rand, c.rand});
    t.GeneratePath(random);
    EXPECT_EQ(t.pathEnd.x, c.endX) << c.x0 << "," << c.rand;
    EXPECT_EQ(t.pathEnd.y, c.endY) << c.y0 << "," << c.rand;
  }
}

TEST(TrailLogic, PathFollowsTheBezierAndStopsShort) {
  TrailLogic t = FiveGlows();
  // Control points: 100 rem 410 + 45 = 145, 100 rem 190 + 45 = 145, then 300 -> 345
  // and 300 rem 190 + 45 = 155; end: 10 + 250 = 260, 10 + 140 = 150.
  ScriptedRandom random({100, 100, 300, 300, 10, 10});
  t.GeneratePath(random);
  const double x0 = 250, y0 = 140, p1x = 145, p1y = 145, p2x = 345, p2y = 155, p3x = 260, p3y = 150;
  EXPECT_EQ(t.path[0].x, 250);
  EXPECT_EQ(t.path[0].y, 140);
  for (int k = 0; k < kTrailPathPoints; ++k) {
    const double s = 0.02 * k, u = 1 - s;
    const double bx = u * u * u * x0 + 3 * u * u * s * p1x + 3 * u * s * s * p2x + s * s * s * p3x;
    const double by = u * u * u * y0 + 3 * u * u * s * p1y + 3 * u * s * s * p2y + s * s * s * p3y;
    EXPECT_LE(std::abs(t.path[k].x - bx), 1.01) << k;
    EXPECT_LE(std::abs(t.path[k].y - by), 1.01) << k;
  }
  EXPECT_NE(t.path[49].x, 260);  // t stops near 0.98, short of the end point
  // The same points on every build (single-precision arithmetic throughout).
  const TrailPoint golden[] = {{223, 142}, {248, 148}, {264, 150}};
  const int at[] = {7, 25, 49};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.path[at[i]].x, golden[i].x) << at[i];
    EXPECT_EQ(t.path[at[i]].y, golden[i].y) << at[i];
  }
}

TEST(TrailLogic, EraseRectangle) {
  TrailLogic t = FiveGlows();
  SkinRect r;
  t.dirty = false;
  EXPECT_FALSE(t.EraseRect(r));
  t.dirty = true;
  // Only the middle point is placed; the unplaced entry before current still seeds
  // the box with (0, 0).
  ASSERT_TRUE(t.EraseRect(r));
  EXPECT_EQ(r.x, 103 - 90);
  EXPECT_EQ(r.y, 50 - 90);
  EXPECT_EQ(r.width, 180 + 250);
  EXPECT_EQ(r.height, 180 + 140);
  // All six placed: the box of the points widened by the radius.
  const TrailPoint pts[6] = {{200, 100}, {210, 90}, {220, 120}, {230, 110}, {240, 100}, {250, 105}};
  for (int i = 0; i < 6; ++i) t.ring[i] = TrailNode{pts[i].x, pts[i].y, 0.0f};
  ASSERT_TRUE(t.EraseRect(r));
  EXPECT_EQ(r.x, 103 + 200 - 90);
  EXPECT_EQ(r.y, 50 + 90 - 90);
  EXPECT_EQ(r.width, 180 + 50);
  EXPECT_EQ(r.height, 180 + 30);
}

TEST(TrailLogic, DrawOrderAndAlphaFactors) {
  TrailLogic t = FiveGlows();
  auto plan = t.DrawPlan(255);
  ASSERT_EQ(plan.size(), 1u);  // unplaced entries are skipped
  EXPECT_NEAR(plan[0].factor, 1.0f, 1e-5);  // the newest, last of six
  EXPECT_FLOAT_EQ(plan[0].translateX, 353);

  for (int i = 0; i < 6; ++i) t.ring[i] = TrailNode{100 + i, 100, 2.0f * i};
  t.current = 2;  // newest is entry 2, oldest entry 3
  plan = t.DrawPlan(255);
  ASSERT_EQ(plan.size(), 6u);
  const int order[6] = {3, 4, 5, 0, 1, 2};
  for (int n = 0; n < 6; ++n) {
    EXPECT_FLOAT_EQ(plan[n].translateX, 103 + 100 + order[n]) << n;
    EXPECT_FLOAT_EQ(plan[n].angle, 2.0f * order[n]) << n;
    EXPECT_NEAR(plan[n].factor, (n + 1) / 6.0f, 1e-5) << n;
  }
  plan = t.DrawPlan(0);
  for (const auto& s : plan) EXPECT_EQ(s.factor, 0.0f);
}

}  // namespace
}  // namespace touch
