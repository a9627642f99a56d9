// The installer's exit code from what the worker reported.
#include "core/exit_code.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace touch {
namespace {

// The results are Windows Installer's codes: 0 for success, 1602 for a user's cancel, 1603 for
// failure and 3010 for success that needs a restart.
TEST(ExitCodeTracker, Cases) {
  struct Case {
    const char* what;
    bool started, cancelled, runFlag;
    std::initializer_list<std::uintptr_t> codes;
    int exit;
  };
  // A cancel does not decide alone. It gives 1602 when the run was rolled back, but 0 or 3010 when
  // it came too late, and 1603 when the package was damaged. Success needs no message box: with
  // runFlag set, code 18 by itself gives 0, and without it 1603.
  const Case cases[] = {
      {"closed before installing", false, false, false, {}, 1602},
      {"installed", true, false, true, {0, 3, 4, 16, 15, 18}, 0},
      {"cancel arrived after the decision", true, true, false, {0, 15, 18}, 0},
      {"file error rolled back", true, false, false, {0, 11, 1, 14, 18}, 1603},
      {"service error rolled back", true, false, false, {4, 13, 6, 14, 18}, 1603},
      {"user cancelled", true, true, false, {0, 1, 14, 18}, 1602},
      {"unattended installed", true, false, true, {18}, 0},
      {"unattended file error", true, false, false, {11, 18}, 1603},
      {"unattended rollback without a box", true, false, false, {18}, 1603},
      {"ignored codes change nothing", true, false, true, {2, 7, 20, 99, 18}, 0},
      {"installed, a driver waits for a restart", true, false, true, {3, 25, 15, 18}, 3010},
      {"unattended, a driver waits for a restart", true, false, true, {25, 18}, 3010},
      {"cancel arrived after the restart notice", true, true, false, {25, 15, 18}, 3010},
      {"damaged package, nothing changed", true, false, false, {26, 18}, 1603},
      {"damaged package, cancel pressed while its box stood", true, true, false, {26, 18}, 1603},
  };
  for (const Case& c : cases) {
    // A new tracker for each case, because it gathers what it is told until Result is asked.
    ExitCodeTracker t;
    if (c.started) t.OnWorkerStarted();
    if (c.cancelled) t.OnCancel();
    for (auto code : c.codes) t.OnProgress(code);
    EXPECT_EQ(t.Result(c.runFlag), c.exit) << c.what;
  }
  ExitCodeTracker noThread;
  // No OnWorkerStarted came before, yet this is a failure and not the 1602 of a window closed
  // early.
  noThread.OnWorkerStartFailed();
  EXPECT_EQ(noThread.Result(false), 1603);
  // A run that gave up waiting for the device installed nothing, and failed.
  ExitCodeTracker noDevice;
  noDevice.OnDeviceWaitExpired();
  EXPECT_EQ(noDevice.Result(false), 1603);
}

}  // namespace
}  // namespace touch
