// A message box that answers itself (see self_closing_box.h). A thread timer fires
// inside the box's own modal loop, which dispatches it like any other message of
// the thread; the timer then presses OK on the thread's message boxes.
#include "app/self_closing_box.h"

namespace touch {
namespace {

BOOL CALLBACK PressOk(HWND window, LPARAM) {
  wchar_t name[16] = {};
  // The system's dialog class: the message box.
  if (GetClassNameW(window, name, 16) && lstrcmpW(name, L"#32770") == 0)
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return TRUE;
}

void CALLBACK OnLimit(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  EnumThreadWindows(GetCurrentThreadId(), PressOk, 0);
}

}  // namespace

int MessageBoxClosingAfter(HWND owner, const wchar_t* text, const wchar_t* caption, DWORD limitMs) {
  const UINT_PTR timer = SetTimer(nullptr, 0, limitMs, OnLimit);
  const int answer = MessageBoxW(owner, text, caption, MB_OK);
  // Answered in time: the timer must not press OK on a later box.
  if (timer) KillTimer(nullptr, timer);
  return answer;
}

}  // namespace touch
