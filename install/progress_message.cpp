// WM_COPYDATA from a worker thread: SendMessageW blocks the worker until the window
// procedure returns, which is what lets the text live on the caller's stack and
// lets an error box hold the installation.
#include "install/progress_message.h"

namespace touch {
namespace {

// The reply is 0 for every code; nothing to learn from it.
void Send(HWND window, COPYDATASTRUCT& record) {
  SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
}

}  // namespace

void SendProgress(HWND window, std::uint32_t code, const std::u16string* text) {
  if (!window) return;
  COPYDATASTRUCT record{};
  record.dwData = code;
  if (text) {
    record.cbData = static_cast<DWORD>(sizeof(char16_t) * (text->size() + 1));
    record.lpData = const_cast<char16_t*>(text->c_str());
  }
  Send(window, record);
}

void SendStepCount(HWND window, std::uint32_t done, std::uint32_t total) {
  if (!window) return;
  std::uint32_t count[2] = {done, total};
  static_assert(sizeof(count) == kStepCountBytes);
  COPYDATASTRUCT record{};
  record.dwData = kProgressSteps;
  record.cbData = kStepCountBytes;
  record.lpData = count;
  Send(window, record);
}

}  // namespace touch
