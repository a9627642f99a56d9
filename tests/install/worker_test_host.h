// The window side of the install worker's tests: a message-only window on a thread
// pumping messages stands in for the wizard. It records every progress message
// the worker sends (the step counts apart) and lets a test react to each on that
// thread, as the window's handler would, for instance answering an error code
// itself instead of showing a box or clearing the run flag as a cancel does.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "core/install_plan.h"
#include "core/text16.h"
#include "install/install_worker.h"
#include "system/win_handles.h"

namespace touch::test {

struct Message {
  std::uint32_t code;
  std::u16string text;
  bool operator==(const Message&) const = default;
};

// How gtest shows a message in a failed comparison.
inline void PrintTo(const Message& m, std::ostream* out) { *out << "{" << m.code << ", \"" << ToUtf8(m.text) << "\"}"; }

// One step count of code 24, and how many other messages came before it.
struct Steps {
  std::uint32_t done;
  std::uint32_t total;
  std::size_t after;
};

inline std::string Show(const std::vector<Message>& messages) {
  std::string out;
  for (const Message& m : messages) out += std::to_string(m.code) + " " + ToUtf8(m.text) + "\n";
  return out;
}

// A message-only window on a thread pumping messages, standing in for the wizard.
// React runs on that thread for every message, as the window's handler would.
class TestHost {
 public:
  std::function<void(const Message&, InstallPlan&)> react;

  explicit TestHost(InstallPlan& plan) : plan_(plan) {
    done_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ready_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    thread_.reset(CreateThread(nullptr, 0, HostThread, this, 0, nullptr));
    WaitForSingleObject(ready_.get(), 10000);
  }
  ~TestHost() {
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_.get(), 10000);
  }
  HWND window() const { return window_; }

  // Runs one installation and waits for the worker thread to end.
  bool Install(const WorkerParams& base) {
    WorkerParams params = base;
    params.window = window_;
    started_ = GetTickCount();
    if (!StartInstallWorker(plan_, params)) return false;
    HANDLE worker = static_cast<Win32WorkerThread*>(plan_.workerThread.get())->get();
    bool ended = WaitForSingleObject(worker, 240000) == WAIT_OBJECT_0;
    elapsedMs_ = GetTickCount() - started_;
    return ended && WaitForSingleObject(done_.get(), 0) == WAIT_OBJECT_0;
  }
  DWORD elapsedMs() const { return elapsedMs_; }

  std::vector<Message> messages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }
  // The step counts (code 24), kept apart from the other messages.
  std::vector<Steps> steps() {
    std::lock_guard<std::mutex> lock(mutex_);
    return steps_;
  }
  // The system error codes that came with each file error, in order.
  std::vector<std::uint32_t> fileErrors() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fileErrors_;
  }
  // Answers each file error: true is Retry, false Cancel; unset, the box is
  // closed as an OK box is (no retry).
  std::function<bool(const Message&)> answerRetry;
  std::vector<std::uint32_t> codes() {
    std::vector<std::uint32_t> out;
    for (const Message& m : messages()) out.push_back(m.code);
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
    steps_.clear();
    ResetEvent(done_.get());
  }

 private:
  static DWORD WINAPI HostThread(void* self) {
    auto* host = static_cast<TestHost*>(self);
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"T2InstallTestHost";
    RegisterClassW(&wc);
    host->window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    wc.hInstance, nullptr);
    SetWindowLongPtrW(host->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
    SetEvent(host->ready_.get());
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* host = reinterpret_cast<TestHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_COPYDATA && host) {
      const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (record->dwData == 24) {
        std::lock_guard<std::mutex> lock(host->mutex_);
        Steps s{0, 0, host->messages_.size()};
        EXPECT_EQ(record->cbData, sizeof(std::uint32_t) * 2);
        if (record->cbData == sizeof(std::uint32_t) * 2 && record->lpData) {
          const auto* count = static_cast<const std::uint32_t*>(record->lpData);
          s.done = count[0];
          s.total = count[1];
        }
        host->steps_.push_back(s);
        return 0;
      }
      Message m{static_cast<std::uint32_t>(record->dwData), {}};
      std::uint32_t error = 0;
      if (record->cbData >= 2 && record->lpData) {
        const auto* text = static_cast<const char16_t*>(record->lpData);
        std::size_t units = record->cbData / 2;
        const char16_t* end = std::find(text, text + units, u'\0');
        m.text.assign(text, end);
        // A file error may carry the system's error after its path; every
        // other text ends at its terminator.
        const std::size_t extra = record->cbData - static_cast<std::size_t>(end - text + 1) * 2;
        EXPECT_TRUE(extra == 0 || (m.code == 11 && extra == 4)) << "code " << m.code << ", " << extra;
        if (m.code == 11 && extra == 4) std::memcpy(&error, end + 1, 4);
      }
      {
        std::lock_guard<std::mutex> lock(host->mutex_);
        host->messages_.push_back(m);
        if (m.code == 11) host->fileErrors_.push_back(error);
      }
      if (host->react) host->react(m, host->plan_);
      if (m.code == 18) SetEvent(host->done_.get());
      // The box's answer: Retry (4) or Cancel (2) when the test says which.
      if (m.code == 11 && host->answerRetry) return host->answerRetry(m) ? 4 : 2;
      return 0;
    }
    if (message == WM_CLOSE) {
      DestroyWindow(window);
      return 0;
    }
    if (message == WM_DESTROY) {
      PostQuitMessage(0);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  InstallPlan& plan_;
  HWND window_ = nullptr;
  UniqueHandleNull done_, ready_, thread_;
  std::mutex mutex_;
  std::vector<Message> messages_;
  std::vector<std::uint32_t> fileErrors_;
  std::vector<Steps> steps_;
  DWORD started_ = 0;
  DWORD elapsedMs_ = 0;
};

// The messages of these codes only, in their order.
inline std::vector<Message> OnlyCodes(const std::vector<Message>& messages, std::initializer_list<std::uint32_t> codes) {
  std::vector<Message> out;
  for (const Message& m : messages)
    if (std::find(codes.begin(), codes.end(), m.code) != codes.end()) out.push_back(m);
  return out;
}

}  // namespace touch::test
