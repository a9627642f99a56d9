// The worker side of the progress messages: one WM_COPYDATA sent synchronously to
// the window, so the text need only live for the call and the worker waits while
// the window shows an error box.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/progress_codes.h"

namespace touch {

// Sends code (dwData) and text (UTF-16 with its terminator, cbData = 2 x (length + 1);
// cbData 0 and no data when text is null). Does nothing when window is null.
// Returns when the window has handled the message.
void SendProgress(HWND window, std::uint32_t code, const std::u16string* text);

// Sends code 11 for path with the system's error after the path's terminator
// (core/progress_reaction.h) and returns the window's answer: true when the
// person chose to try the file again. False when window is null.
bool SendFileErrorAndAsk(HWND window, const std::u16string& path, std::uint32_t error);

// Sends code 24 with the step count (cbData 8: done, then total).
void SendStepCount(HWND window, std::uint32_t done, std::uint32_t total);

}  // namespace touch
