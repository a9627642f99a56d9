/*
 * Runs GDI+ for the length of the test program and gives the drawing tests their surfaces and
 * pixel statistics. Tests draw into a TestSurfaces frame, then Scan reads its bits back.
 */
#include "skin_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace touch::test {

namespace {

class GdiplusEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { session_ = std::make_unique<GdiplusSession>(); ASSERT_TRUE(session_->ok()); }
  void TearDown() override { session_.reset(); }

 private:
  std::unique_ptr<GdiplusSession> session_;
};

// Registered during static initialisation, so the session starts before the first test; googletest
// owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const kGdiplus =
    ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace

TestSurfaces::TestSurfaces(DisplayScale scale) {
  EXPECT_TRUE(s.background.Create(nullptr, kWindowWidth, kWindowHeight, scale));
  EXPECT_TRUE(s.frame.Create(nullptr, kWindowWidth, kWindowHeight, scale));
}

void TestSurfaces::FillBackground(std::uint32_t premultipliedArgb) {
  const std::int64_t n = static_cast<std::int64_t>(s.background.width()) * s.background.height();
  std::fill(s.background.bits(), s.background.bits() + n, premultipliedArgb);
}

PixelStats Scan(const DrawSurface& surface, const SkinRect& r, bool outside) {
  // With no visible pixel the box stays inverted, left at 1 << 30 and right at -1, so check count
  // first. GDI batches its calls, hence the flush before reading memory directly.
  PixelStats st;
  ::GdiFlush();
  for (std::int32_t y = 0; y < surface.height(); ++y) {
    for (std::int32_t x = 0; x < surface.width(); ++x) {
      const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
      // Equal flags mean the pixel is on the side not asked for.
      if (inside == outside) continue;
      const std::uint32_t p = surface.bits()[static_cast<std::int64_t>(y) * surface.width() + x];
      if (AlphaOf(p) == 0) continue;
      ++st.count;
      st.maxAlpha = std::max(st.maxAlpha, AlphaOf(p));
      st.maxRed = std::max(st.maxRed, RedOf(p));
      st.left = std::min(st.left, x);
      st.top = std::min(st.top, y);
      st.right = std::max(st.right, x);
      st.bottom = std::max(st.bottom, y);
    }
  }
  return st;
}

}  // namespace touch::test
