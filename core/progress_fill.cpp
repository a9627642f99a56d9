// The progress bar's fill; see progress_fill.h.
#include "core/progress_fill.h"

namespace touch {

void ProgressFill::SetCount(std::uint32_t done, std::uint32_t total) {
  if (total == 0) {
    target = 0;
    percent = 0;
    return;
  }
  if (done > total) done = total;
  // The product is widened to 64 bits because done * 100 overflows 32 bits once done exceeds
  // 42,949,672.
  percent = static_cast<std::uint32_t>(std::uint64_t{done} * 100 / total);
  if (width <= 0) {
    target = 0;
    return;
  }
  target = static_cast<std::int32_t>(static_cast<std::uint64_t>(width) * done / total);
}

bool ProgressFill::Step() {
  if (shown == target) return false;
  std::int32_t move = (target - shown) / 4;
  // A gap of 1 to 3 pixels divides to 0; without this single pixel the fill would stop short of
  // its target.
  if (move == 0) move = target > shown ? 1 : -1;
  shown += move;
  dirty = true;
  return true;
}

}  // namespace touch
