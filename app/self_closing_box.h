// The error box of an unattended run. Nobody may be at a machine that a deployment
// tool installs, so a box there must not wait forever: when nobody has answered it
// within its time, it closes itself as if OK had been pressed.
#pragma once

#include <windows.h>

namespace touch {

inline constexpr DWORD kUnattendedBoxLimitMs = 30000;

// MessageBoxW with MB_OK, owned by owner, on the calling thread; after limitMs
// without an answer the box is closed with IDOK. Returns the box's result.
int MessageBoxClosingAfter(HWND owner, const wchar_t* text, const wchar_t* caption, DWORD limitMs);

}  // namespace touch
