/*
 * Draws a trail of glows into a frame in memory and judges it by the pixels left there. The tests
 * reset the trail and add glows, and all but the tick test write ring points by hand so that
 * positions are known. Points are relative to an area at (103, 50) of the frame, so (40, 100)
 * lands on pixel (143, 150). Erase acts only while the dirty flag is set, so the tests that erase
 * set it themselves.
 */
#include "skin/touch_trail.h"

#include <gtest/gtest.h>

#include <utility>

#include "skin_test_support.h"

namespace touch {
namespace {

using namespace test;

TEST(TouchTrail, OldestPointAtOneSixthOfThePageAlpha) {
  TestSurfaces t;
  TouchTrail trail(&t.s);
  trail.Reset();
  ASSERT_TRUE(trail.AddGlow(-18, -18, kGlow));
  EXPECT_FALSE(trail.AddGlow(0, 0, kMissing));
  // The corner is sqrt(18 * 18 + 18 * 18) = 25.46 from the point, 25 as a whole number.
  EXPECT_EQ(trail.logic().radius, 25);  // corner (-18, -18)
  // Six points far apart, newest (entry 2) last.
  TrailLogic& l = trail.logic();
  for (int i = 0; i < 6; ++i) l.ring[i] = TrailNode{40 + 80 * i, 100, 0.0f};
  l.current = 2;
  trail.Draw(255, true);
  EXPECT_FALSE(trail.dirty());
  // The ring wraps, so the slot after the newest holds the oldest point.
  const int order[6] = {3, 4, 5, 0, 1, 2};  // oldest to newest
  for (int n = 0; n < 6; ++n) {
    const int cx = 103 + 40 + 80 * order[n], cy = 50 + 100;
    // Alpha rises by sixths: 42 for the oldest, 85 for the next, 255 for the newest.
    const int expected = (255 * (n + 1)) / 6;
    const std::uint32_t p = t.s.frame.Pixel(cx, cy);
    EXPECT_NEAR(AlphaOf(p), expected, 1) << n;
    EXPECT_NEAR(RedOf(p), expected, 1) << n;  // white, premultiplied
  }
}

TEST(TouchTrail, GlowsTurnAboutTheTrailPoint) {
  TestSurfaces t;
  TouchTrail trail(&t.s);
  trail.Reset();
  ASSERT_TRUE(trail.AddGlow(20, -4, kGlow));  // a glow to the right of the point
  TrailLogic& l = trail.logic();
  l.ring[0] = TrailNode{250, 140, 90.0f};  // a quarter turn clockwise: now below it
  trail.Draw(255, true);
  // The offset (35, 0) turns to (0, 35), so the glow covers the pixel below the point and not the
  // one to its right.
  EXPECT_EQ(AlphaOf(t.s.frame.Pixel(353, 190 + 35)), 255);
  EXPECT_EQ(AlphaOf(t.s.frame.Pixel(353 + 35, 190)), 0);
}

TEST(TouchTrail, EraseCopiesTheBoxOnlyWhenDirty) {
  TestSurfaces t;
  t.FillBackground(0xFF204060u);
  TouchTrail trail(&t.s);
  trail.Reset();
  ASSERT_TRUE(trail.AddGlow(-18, -18, kGlow));
  TrailLogic& l = trail.logic();
  for (int i = 0; i < 6; ++i) l.ring[i] = TrailNode{200 + 10 * i, 100 + i, 0.0f};
  l.dirty = false;
  trail.Erase();
  // The frame is still empty here, so a single copied pixel would show.
  EXPECT_EQ(Scan(t.s.frame, SkinRect{0, 0, 706, 402}).count, 0);
  l.dirty = true;
  trail.Erase();
  SkinRect box;
  ASSERT_TRUE(l.EraseRect(box));
  EXPECT_EQ(box.x, 103 + 200 - 25);
  const PixelStats st = Scan(t.s.frame, SkinRect{0, 0, 706, 402});
  EXPECT_EQ(st.left, box.x);
  EXPECT_EQ(st.top, box.y);
  EXPECT_EQ(st.right, box.x + box.width - 1);
  EXPECT_EQ(st.bottom, box.y + box.height - 1);
  // A count equal to the area means the box was filled without holes.
  EXPECT_EQ(st.count, box.width * box.height);
}

TEST(TouchTrail, TicksWithTheCrtSourceStayInTheArea) {
  TestSurfaces t;
  TouchTrail trail(&t.s);
  trail.Reset();
  ASSERT_TRUE(trail.AddGlow(-68, 5, kGlow));
  ASSERT_TRUE(trail.AddGlow(-22, -60, kGlow));
  ASSERT_TRUE(trail.AddGlow(28, -32, kGlow));
  trail.SetActive(true);
  for (int tick = 0; tick < 300; ++tick) {
    trail.Tick();
    const TrailNode& p = trail.logic().ring[trail.logic().current];
    ASSERT_GT(p.x, 0);
    ASSERT_LT(p.x, 500);
    ASSERT_GT(p.y, 0);
    ASSERT_LT(p.y, 280);
  }
  EXPECT_NEAR(trail.logic().angle, 300.0f, 0.01f);
  trail.Draw(255, false);
  EXPECT_GT(Scan(t.s.frame, SkinRect{0, 0, 706, 402}).count, 0);
}

// At 150 % and 200 % every point of the trail is drawn where the layout puts it
// times the scale (the box of what is drawn is the 100 % box scaled), and the
// erase takes all of it away again: no point is drawn unscaled near the origin
// where no erase reaches.
TEST(TouchTrail, DrawnAndErasedThroughTheDisplayScale) {
  const auto drawTrail = [](TestSurfaces& t) {
    TouchTrail trail(&t.s);
    trail.Reset();
    EXPECT_TRUE(trail.AddGlow(-68, 5, kGlow));
    EXPECT_TRUE(trail.AddGlow(28, -32, kGlow));
    TrailLogic& l = trail.logic();
    for (int i = 0; i < 6; ++i) l.ring[i] = TrailNode{150 + 30 * i, 120 + 5 * i, 12.0f * i};
    l.current = 5;
    trail.Draw(255, true);
    const PixelStats drawn = Scan(t.s.frame, SkinRect{0, 0, t.s.frame.width(), t.s.frame.height()});
    // Draw leaves the flag clear when called this way, and Erase would then do nothing.
    l.dirty = true;
    trail.Erase();
    return std::pair{drawn, Scan(t.s.frame, SkinRect{0, 0, t.s.frame.width(), t.s.frame.height()})};
  };
  TestSurfaces layout;
  const auto [at100, left100] = drawTrail(layout);
  ASSERT_GT(at100.count, 0);
  EXPECT_EQ(left100.count, 0);
  for (const std::uint32_t dpi : {144u, 192u}) {
    SCOPED_TRACE(dpi);
    TestSurfaces t{DisplayScale(dpi)};
    const auto [drawn, left] = drawTrail(t);
    const double f = DisplayScale(dpi).factor();
    EXPECT_NEAR(drawn.left, at100.left * f, 2.0);
    EXPECT_NEAR(drawn.top, at100.top * f, 2.0);
    // The right column is inclusive, so the edge is scaled instead: a last pixel 399 means edge
    // 400, which becomes 600 at 150 %.
    EXPECT_NEAR(drawn.right + 1, (at100.right + 1) * f, 2.0);
    EXPECT_NEAR(drawn.bottom + 1, (at100.bottom + 1) * f, 2.0);
    // Area grows with the square of the factor: 2.25 times at 144 dpi, 4 times at 192.
    EXPECT_NEAR(drawn.count, at100.count * f * f, at100.count * f * f * 0.05);
    EXPECT_EQ(left.count, 0);
  }
}

}  // namespace
}  // namespace touch
