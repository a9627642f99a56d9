// WM_COPYDATA from a worker thread: SendMessageW blocks the worker until the window
// procedure returns, which is what lets the text live on the caller's stack and
// lets an error box hold the installation.
#include "install/progress_message.h"

#include <cstring>
#include <vector>

#include "core/progress_reaction.h"

namespace touch {
namespace {

// The reply is 0 for every code but the file error, which carries the answer.
LRESULT Send(HWND window, COPYDATASTRUCT& record) {
  return SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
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

bool SendFileErrorAndAsk(HWND window, const std::u16string& path, std::uint32_t error) {
  if (!window) return false;
  std::vector<std::uint8_t> payload((path.size() + 1) * sizeof(char16_t) + kErrorCodeBytes);
  std::memcpy(payload.data(), path.c_str(), (path.size() + 1) * sizeof(char16_t));
  std::memcpy(payload.data() + (path.size() + 1) * sizeof(char16_t), &error, kErrorCodeBytes);
  COPYDATASTRUCT record{};
  record.dwData = kProgressErrorFile;
  record.cbData = static_cast<DWORD>(payload.size());
  record.lpData = payload.data();
  return static_cast<std::uintptr_t>(Send(window, record)) == kReplyRetry;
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
