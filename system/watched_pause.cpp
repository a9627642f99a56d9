// The pauses for someone watching, counted (watched_pause.h).
#include "system/watched_pause.h"

#include <atomic>

namespace touch {
namespace {

std::atomic<std::uint64_t>& Paused() {
  static std::atomic<std::uint64_t> paused{0};
  return paused;
}

}  // namespace

void PauseForSomeoneWatching(DWORD ms) {
  Paused() += ms;
  Sleep(ms);
}

std::uint64_t PausedForSomeoneWatchingMs() { return Paused().load(); }

}  // namespace touch
