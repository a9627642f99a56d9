// A library planted where a program might look for one of its libraries: loaded
// into any process, it writes a mark named after the file it was loaded from into
// C:\planted-marks, so that a test sees which planted name was taken.
#include <windows.h>

#include <cwchar>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(self, path, MAX_PATH);
  const wchar_t* name = std::wcsrchr(path, L'\\');
  name = name ? name + 1 : path;
  CreateDirectoryW(L"C:\\planted-marks", nullptr);
  wchar_t mark[MAX_PATH];
  std::swprintf(mark, MAX_PATH, L"C:\\planted-marks\\%ls.txt", name);
  HANDLE file = CreateFileW(mark, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, path, static_cast<DWORD>(std::wcslen(path) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
  }
  return TRUE;
}
