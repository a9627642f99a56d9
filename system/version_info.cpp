#include "system/version_info.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "system/win_handles.h"

namespace touch {
namespace {

// version.dll is no KnownDLL: imported, the loader would take it from setup.exe's
// own folder before the program's first statement runs. It is loaded from the
// system folder by its full path instead, when a version is wanted.
struct VersionLibrary {
  using SizeFn = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
  using InfoFn = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
  using QueryFn = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
  UniqueModule module;
  SizeFn size = nullptr;
  InfoFn info = nullptr;
  QueryFn query = nullptr;

  bool Load() {
    wchar_t folder[MAX_PATH] = {};
    const UINT n = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH - 13) return false;
    std::wstring path = std::wstring(folder, n) + L"\\version.dll";
    module.reset(::LoadLibraryW(path.c_str()));
    if (!module) return false;
    size = reinterpret_cast<SizeFn>(reinterpret_cast<void*>(::GetProcAddress(module.get(), "GetFileVersionInfoSizeW")));
    info = reinterpret_cast<InfoFn>(reinterpret_cast<void*>(::GetProcAddress(module.get(), "GetFileVersionInfoW")));
    query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(::GetProcAddress(module.get(), "VerQueryValueW")));
    return size && info && query;
  }
};

}  // namespace

bool ReadProductVersion(const std::u16string& file, std::u16string& out) {
  VersionLibrary version;
  if (!version.Load()) return false;
  DWORD ignored = 0;
  const DWORD size = version.size(W(file), &ignored);
  if (size == 0) return false;
  std::vector<BYTE> block(size);
  if (!version.info(W(file), 0, size, block.data())) return false;

  // Each entry of the translation table is a language and a code page, 16 bits each.
  struct Translation {
    WORD language;
    WORD codePage;
  };
  void* table = nullptr;
  UINT tableBytes = 0;
  if (!version.query(block.data(), L"\\VarFileInfo\\Translation", &table, &tableBytes) || !table ||
      tableBytes < sizeof(Translation)) {
    return false;
  }
  const auto* first = static_cast<const Translation*>(table);
  wchar_t query[64];
  std::swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\ProductVersion", first->language, first->codePage);

  void* text = nullptr;
  UINT units = 0;
  if (!version.query(block.data(), query, &text, &units) || !text || units == 0) return false;
  // The length may or may not count the terminator: the text ends at the first zero
  // within it, and never past the block.
  const auto* begin = static_cast<const wchar_t*>(text);
  const auto* limit = reinterpret_cast<const wchar_t*>(block.data() + block.size());
  std::size_t length = 0;
  while (length < units && begin + length < limit && begin[length] != L'\0') ++length;
  if (length == 0) return false;
  out = U(begin, length);
  return true;
}

}  // namespace touch
