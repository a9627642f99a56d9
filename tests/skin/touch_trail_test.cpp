#include "skin/touch_trail.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(trail.logic().radius, 25);  // corner (-18, -18)
  // Six points far apart, newest (entry 2) last.
  TrailLogic& l = trail.logic();
  for (int i = 0; i < 6; ++i) l.ring[i] = TrailNode{40 + 80 * i, 100, 0.0f};
  l.current = 2;
  trail.Draw(255, true);
  EXPECT_FALSE(trail.dirty());
  const int order[6] = {3, 4, 5, 0, 1, 2};  // oldest to newest
  for (int n = 0; n < 6; ++n) {
    const int cx = 103 + 40 + 80 * order[n], cy = 50 + 100;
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

}  // namespace
}  // namespace touch
