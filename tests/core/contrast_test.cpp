#include "core/contrast.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

TEST(Contrast, RatiosOfKnownPairs) {
  struct Case {
    std::uint8_t a[3], b[3];
    double ratio;
  } const cases[] = {
      {{0, 0, 0}, {255, 255, 255}, 21.0},
      {{255, 255, 255}, {0, 0, 0}, 21.0},  // either order
      {{119, 119, 119}, {119, 119, 119}, 1.0},
      {{0x76, 0x76, 0x76}, {255, 255, 255}, 4.54},
      // The caption blue on the light button face: short of 3:1.
      {{0x00, 0xA0, 0xE9}, {0xE6, 0xED, 0xF4}, 2.47},
      {{0x00, 0xA0, 0xE9}, {255, 255, 255}, 2.92},
  };
  for (const Case& c : cases) {
    const double la = RelativeLuminance(c.a[0], c.a[1], c.a[2]);
    const double lb = RelativeLuminance(c.b[0], c.b[1], c.b[2]);
    EXPECT_NEAR(ContrastRatio(la, lb), c.ratio, 0.01) << int(c.a[0]) << " " << int(c.b[0]);
  }
}

// Whatever the face, one of the two ring colours stands out from it by 3:1 or
// more: every grey, and the faces of the skin's buttons in their three states.
TEST(Contrast, TheRingColourOverAnyFaceReachesThreeToOne) {
  const auto check = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const double face = RelativeLuminance(r, g, b);
    const SkinColor ring = FocusRingColorOver(face);
    EXPECT_GE(ContrastRatio(face, RelativeLuminance(ring.red, ring.green, ring.blue)), 3.8)
        << int(r) << "," << int(g) << "," << int(b);
  };
  for (int v = 0; v < 256; ++v) check(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v));
  const std::uint8_t faces[][3] = {{0xFF, 0xFF, 0xFF}, {0xE6, 0xED, 0xF4}, {0x00, 0x86, 0xC8}, {0x00, 0x76, 0xB2},
                                   {0x14, 0xAC, 0xF1}, {0x00, 0x96, 0xDD}, {0x18, 0xAE, 0xF2}, {0xFF, 0x00, 0x00}};
  for (const auto& f : faces) check(f[0], f[1], f[2]);
  // Light faces get the dark ring, dark ones the white ring.
  EXPECT_EQ(FocusRingColorOver(1.0).red, kRingDark.red);
  EXPECT_EQ(FocusRingColorOver(0.0).red, kRingLight.red);
}

}  // namespace
}  // namespace touch
