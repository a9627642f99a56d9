// Console text of a GUI program (see console_text.h).
#include "system/console_text.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "core/text16.h"
#include "system/win_handles.h"

namespace touch {
namespace {

bool WriteTo(HANDLE out, std::u16string_view text) {
  DWORD mode = 0;
  if (GetConsoleMode(out, &mode)) {
    // A console takes UTF-16 as it is, in pieces it can swallow.
    while (!text.empty()) {
      const DWORD units = static_cast<DWORD>(std::min<std::size_t>(text.size(), 8192));
      DWORD written = 0;
      if (!WriteConsoleW(out, text.data(), units, &written, nullptr) || written == 0) return false;
      text.remove_prefix(written);
    }
    return true;
  }
  const std::string bytes = ToUtf8(text);
  DWORD written = 0;
  return WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

}  // namespace

bool WriteToConsole(std::u16string_view text) {
  const HANDLE given = GetStdHandle(STD_OUTPUT_HANDLE);
  if (given != nullptr && given != INVALID_HANDLE_VALUE && WriteTo(given, text)) return true;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  bool ok = false;
  {
    UniqueFile console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    // The prompt of the console's shell may already stand there: start on a line of our own.
    ok = console && WriteTo(console.get(), u"\r\n") && WriteTo(console.get(), text);
  }
  FreeConsole();
  return ok;
}

}  // namespace touch
