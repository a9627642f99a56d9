// The pauses the workers make for someone watching the window, so that each
// status can be read before the next replaces it. An unattended run makes none;
// the tests tell the two apart by what was paused, not by a clock.
#pragma once

#include <windows.h>

#include <cstdint>

namespace touch {

// Sleeps ms milliseconds and counts them.
void PauseForSomeoneWatching(DWORD ms);

// The milliseconds paused so far in this process, by every worker.
std::uint64_t PausedForSomeoneWatchingMs();

}  // namespace touch
