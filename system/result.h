// The outcome of a system operation with the system's error code, read at the call
// that failed. Owners closing handles and clean-up calls on the way back may
// overwrite the thread's last error, so the code travels with the outcome and the
// caller never reads GetLastError() after the operation has returned.
#pragma once

#include <windows.h>

namespace touch {

struct Result {
  bool ok = false;
  DWORD error = 0;  // the system's code of a failure; 0 on success or when it gave none
  explicit operator bool() const { return ok; }
};

inline Result Done() { return Result{true, 0}; }
inline Result Failed(DWORD error) { return Result{false, error}; }
// The thread's last error, taken right after the call that failed.
inline Result LastError() { return Failed(::GetLastError()); }
// The registry functions return their error rather than setting it.
inline Result FromStatus(LSTATUS status) {
  return status == ERROR_SUCCESS ? Done() : Failed(static_cast<DWORD>(status));
}
// A COM call's outcome; a failure keeps its HRESULT, which the system's message
// table knows as well as a Win32 code.
inline Result FromHresult(HRESULT hr) { return SUCCEEDED(hr) ? Done() : Failed(static_cast<DWORD>(hr)); }

// Runs each step, a callable returning a Result, in order, and stops at the first
// that fails: its outcome is the whole one.
template <typename... Steps>
Result InOrder(Steps&&... steps) {
  Result result = Done();
  (((result = steps()).ok) && ...);
  return result;
}

}  // namespace touch
