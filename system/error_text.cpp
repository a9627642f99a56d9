// FormatMessage for Win32 error codes; see error_text.h.
#include "system/error_text.h"

#include <windows.h>

#include "system/win_handles.h"

namespace touch {

std::u16string SystemErrorText(std::uint32_t error, std::uint32_t languageId) {
  if (error == 0) return {};
  wchar_t buffer[512] = {};
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // The system may lack the messages of the chosen language: then its own.
  DWORD n = ::FormatMessageW(flags, nullptr, error, static_cast<DWORD>(languageId), buffer, 512, nullptr);
  if (n == 0) n = ::FormatMessageW(flags, nullptr, error, 0, buffer, 512, nullptr);
  std::u16string text = U(buffer, n);
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) text.pop_back();
  return text;
}

}  // namespace touch
