// window_probe CLASS TITLE: finds a top-level window the way other programs do,
// by its class name and by its title, and says whether both lead to the same
// window and whether it is shown. Prints "visible" or "hidden" (exit 0), "none"
// (exit 1) or "by class: ..., by title: ..." when the two searches disagree (exit 2).
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: window_probe CLASS TITLE\n", stderr);
    return 3;
  }
  HWND byClass = FindWindowW(argv[1], nullptr);
  HWND byTitle = FindWindowW(nullptr, argv[2]);
  HWND byBoth = FindWindowW(argv[1], argv[2]);
  if (!byClass && !byTitle) {
    std::puts("none");
    return 1;
  }
  if (byClass != byTitle || byBoth != byClass) {
    std::printf("by class: %p, by title: %p, by both: %p\n", static_cast<void*>(byClass), static_cast<void*>(byTitle),
                static_cast<void*>(byBoth));
    return 2;
  }
  std::puts(IsWindowVisible(byBoth) ? "visible" : "hidden");
  return 0;
}
