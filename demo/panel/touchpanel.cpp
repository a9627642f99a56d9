// The product's touch panel: one window with the four calibration targets and the
// hint to touch them in turn. A touched (clicked) target turns green; when all four
// are done the panel says so. Started with "-h" it runs without showing its window
// (the log-on autostart), and it ends on WM_CLOSE like any well-behaved program.
#include <windows.h>

#include <cwchar>

#include "system/dll_search.h"

namespace {

constexpr wchar_t kClassName[] = L"TouchPanelWindow";
constexpr wchar_t kTitle[] = L"Touch Panel";
constexpr int kTargets = 4;
// Distance of a target's centre from the client edges; it exceeds the 22 pixels that the cross
// arms reach from the centre.
constexpr int kMargin = 48;
constexpr int kRadius = 14;

struct PanelState {
  bool done[kTargets] = {};
};
// Written by Touch and read by Paint, both on the window's thread, so it needs no lock. A flag
// once set stays set until the process ends.
PanelState g_state;

// Indices run clockwise from the top left: in a 400 x 300 client area, target 2 is at (352, 252).
// Paint and Touch both use this function, so the drawn and the clickable places agree after a
// resize.
POINT TargetCentre(const RECT& client, int index) {
  const bool right = index == 1 || index == 2;
  const bool bottom = index >= 2;
  return POINT{right ? client.right - kMargin : client.left + kMargin,
               bottom ? client.bottom - kMargin : client.top + kMargin};
}

void DrawTarget(HDC dc, POINT c, bool done) {
  HPEN pen = ::CreatePen(PS_SOLID, 2, done ? RGB(40, 170, 90) : RGB(30, 110, 200));
  // The old pen is kept because the new one must be deselected before DeleteObject can free it.
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  ::Ellipse(dc, c.x - kRadius, c.y - kRadius, c.x + kRadius, c.y + kRadius);
  ::MoveToEx(dc, c.x - kRadius - 8, c.y, nullptr);
  ::LineTo(dc, c.x + kRadius + 9, c.y);
  ::MoveToEx(dc, c.x, c.y - kRadius - 8, nullptr);
  ::LineTo(dc, c.x, c.y + kRadius + 9);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
  HDC dc = ::BeginPaint(window, &ps);
  RECT client;
  ::GetClientRect(window, &client);
  ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  int doneCount = 0;
  for (int i = 0; i < kTargets; ++i) {
    DrawTarget(dc, TargetCentre(client, i), g_state.done[i]);
    doneCount += g_state.done[i] ? 1 : 0;
  }
  const wchar_t* hint = doneCount == kTargets ? L"Calibration complete."
                                              : L"Touch the centre of each target in turn.";
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(60, 60, 60));
  HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  ::DrawTextW(dc, hint, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::SelectObject(dc, oldFont);
  ::EndPaint(window, &ps);
}

void Touch(HWND window, int x, int y) {
  RECT client;
  ::GetClientRect(window, &client);
  for (int i = 0; i < kTargets; ++i) {
    const POINT c = TargetCentre(client, i);
    const int dx = x - c.x, dy = y - c.y;
    // The hit circle has a radius of 22 pixels, as far as the cross arms, and squares avoid a
    // root: offsets (15, 16) give 481 against 484 and hit, (16, 16) give 512 and miss.
    if (dx * dx + dy * dy <= (kRadius + 8) * (kRadius + 8)) {
      g_state.done[i] = true;
      ::InvalidateRect(window, nullptr, TRUE);
    }
  }
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN:
      // LOWORD and HIWORD yield unsigned values; the casts restore the sign of a coordinate.
      Touch(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    // The targets follow the client edges, so a new size moves them and the whole window needs
    // repainting, not just the newly exposed strip.
    case WM_SIZE:
      ::InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  // WM_CLOSE ends up here: the default handling destroys the window, WM_DESTROY then posts the
  // quit message, and the message loop ends. This works for a hidden window too.
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// True when the command line holds "-h" as a word of its own.
bool HasHideSwitch(const wchar_t* line) {
  // In "-help -h" the first match fails because 'e' follows it, the search resumes two characters
  // on, and the second match ends at the terminator and counts.
  for (const wchar_t* p = line; (p = std::wcsstr(p, L"-h")) != nullptr; p += 2) {
    // The test for the start of the line comes first, so p[-1] is never read before the string.
    const bool starts = p == line || p[-1] == L' ' || p[-1] == L'\t';
    const bool ends = p[2] == L'\0' || p[2] == L' ' || p[2] == L'\t';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
  touch::LimitDllSearchToSystemFolder();
  const bool hidden = HasHideSwitch(commandLine);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = PanelProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_CROSS);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kClassName;
  if (!::RegisterClassExW(&wc)) return 1;
  HWND window = ::CreateWindowExW(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  480, 320, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  // The window style lacks WS_VISIBLE, so without this call the window stays hidden yet still
  // receives messages.
  if (!hidden) {
    ::ShowWindow(window, show);
    ::UpdateWindow(window);
  }
  MSG msg;
  // The comparison with 0 ends the loop on WM_QUIT and also on the -1 that GetMessageW returns for
  // an error.
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
