// Test helper: a program whose window ignores WM_CLOSE and WM_DESTROY, so only
// TerminateProcess ends it.
#include <windows.h>

namespace {

LRESULT CALLBACK StubbornProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE || message == WM_DESTROY) return 0;
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = StubbornProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"StubbornProbe";
  ::RegisterClassW(&wc);
  ::CreateWindowExW(0, wc.lpszClassName, L"Stubborn Probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                    nullptr, nullptr, instance, nullptr);
  MSG msg;
  // Without a window (no display) it still waits to be terminated.
  for (;;) {
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) ::Sleep(100);
    else ::DispatchMessageW(&msg);
  }
}
