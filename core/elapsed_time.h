// Time limits measured with GetTickCount, whose 32-bit millisecond counter wraps
// after about 49.7 days. Kept portable so the wrap can be tested natively.
#pragma once

#include <cstdint>

namespace touch {

// Milliseconds from start to now, both GetTickCount readings, as the unsigned
// 32-bit difference: right across the wrap as long as less than 2^32 ms passed.
constexpr std::uint32_t ElapsedMs(std::uint32_t start, std::uint32_t now) {
  return static_cast<std::uint32_t>(now - start);
}

// True once more than limitMs have passed since start.
constexpr bool LimitPassed(std::uint32_t start, std::uint32_t now, std::uint32_t limitMs) {
  return ElapsedMs(start, now) > limitMs;
}

}  // namespace touch
