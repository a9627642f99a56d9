// The fill of the installation's progress bar: the steps done out of the total
// turn into a filled width, and the width drawn moves toward it a little on
// every animation tick, so that the bar fills smoothly rather than in jumps.
#pragma once

#include <cstdint>

namespace touch {

struct ProgressFill {
  std::int32_t width = 0;   // the whole bar, in pixels
  std::int32_t target = 0;  // the width the last count asks for
  std::int32_t shown = 0;   // the width drawn
  bool dirty = false;
  std::uint32_t percent = 0;  // of the steps done, as the last count said (0 to 100)

  // done out of total steps (done above total counts as total; no total, no fill).
  void SetCount(std::uint32_t done, std::uint32_t total);
  // One tick: a quarter of the way to the target, at least a pixel. True when the
  // drawn width changed (the bar is then dirty).
  bool Step();
};

}  // namespace touch
