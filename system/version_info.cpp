#include "system/version_info.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "system/win_handles.h"

namespace touch {

bool ReadProductVersion(const std::u16string& file, std::u16string& out) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(W(file), &ignored);
  if (size == 0) return false;
  std::vector<BYTE> block(size);
  if (!::GetFileVersionInfoW(W(file), 0, size, block.data())) return false;

  // Each entry of the translation table is a language and a code page, 16 bits each.
  struct Translation {
    WORD language;
    WORD codePage;
  };
  void* table = nullptr;
  UINT tableBytes = 0;
  if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &table, &tableBytes) || !table ||
      tableBytes < sizeof(Translation)) {
    return false;
  }
  const auto* first = static_cast<const Translation*>(table);
  wchar_t query[64];
  std::swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\ProductVersion", first->language, first->codePage);

  void* text = nullptr;
  UINT units = 0;
  if (!::VerQueryValueW(block.data(), query, &text, &units) || !text || units == 0) return false;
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
