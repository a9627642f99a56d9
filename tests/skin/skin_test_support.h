// Shared by the drawing tests: GDI+ for the whole program, the test pictures'
// resource ids, a pair of surfaces and pixel readers.
#pragma once

#include <cstdint>

#include "skin/draw_surface.h"

namespace touch::test {

enum TestImage : std::uint16_t {
  kSolid = 901,    // 8 x 8 opaque #3366cc
  kHalf = 902,     // 8 x 8 blue at alpha 153
  kGarbage = 903,  // type PNG, not a picture
  kNormal = 910,   // 60 x 20 red
  kPressed = 911,  // green
  kHover = 912,    // blue
  kClear = 913,    // 81 x 24 fully transparent
  kBand = 920,     // 421 x 4 lime with a red first column
  kOverlay = 921,  // 421 x 50 transparent with a blue top row
  kGlow = 930,     // 36 x 36 opaque white
  kSets = 940,     // 8 x 8 red; its 150 % set 12 x 12 green, its 200 % set 16 x 16 blue
  kHalves = 950,   // 8 x 4 red | green; no 150 % set; 200 % 16 x 8 blue | white
  kMissing = 999,  // no such resource
};

// Surfaces of the window size (at a display scale): the background transparent
// unless filled, the frame transparent.
struct TestSurfaces {
  SkinSurfaces s;
  explicit TestSurfaces(DisplayScale scale = DisplayScale());
  void FillBackground(std::uint32_t premultipliedArgb);
};

inline std::uint8_t AlphaOf(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 24); }
inline std::uint8_t RedOf(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 16); }
inline std::uint8_t GreenOf(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 8); }
inline std::uint8_t BlueOf(std::uint32_t p) { return static_cast<std::uint8_t>(p); }

struct PixelStats {
  int count = 0;           // pixels with alpha > 0
  std::uint8_t maxAlpha = 0;
  std::uint8_t maxRed = 0;
  std::int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive box of those pixels
};
// Statistics over r (clipped to the surface), or outside r when outside is set.
PixelStats Scan(const DrawSurface& surface, const SkinRect& r, bool outside = false);

}  // namespace touch::test
