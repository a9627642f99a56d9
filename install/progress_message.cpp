// WM_COPYDATA from a worker thread: SendMessageW blocks the worker until the window
// procedure returns, which is what lets the text live on the caller's stack and
// lets an error box hold the installation.
#include "install/progress_message.h"

namespace touch {

void SendProgress(HWND window, std::uint32_t code, const std::u16string* text) {
  if (!window) return;
  COPYDATASTRUCT record{};
  record.dwData = code;
  if (text) {
    record.cbData = static_cast<DWORD>(sizeof(char16_t) * (text->size() + 1));
    record.lpData = const_cast<char16_t*>(text->c_str());
  }
  // The reply is 0 for every code; nothing to learn from it.
  SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

}  // namespace touch
