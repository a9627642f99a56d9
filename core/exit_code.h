// The installer's exit code, decided from what the install worker reported.
// Installers are expected to end with the Windows Installer codes: 0 when the
// product was installed, 1603 when the installation failed and was rolled back,
// 1602 when the user ended the program before installing or cancelled during it,
// 1618 when another copy of the installer was already running, 3010 when it was
// installed and a driver finishes at the next restart (and when a removal leaves
// files that the system deletes at the next restart), 87 when the command line
// holds a switch that is not understood (nothing was changed).
#pragma once

#include <cstdint>

namespace touch {

inline constexpr int kExitInstalled = 0;
inline constexpr int kExitUserCancelled = 1602;
inline constexpr int kExitFailed = 1603;
inline constexpr int kExitAnotherInstallation = 1618;
inline constexpr int kExitBadCommandLine = 87;
// Installed; a driver's own installation finishes when the machine restarts (the
// installer never restarts it). Removed; files that were held open go when the
// machine restarts.
inline constexpr int kExitRestartRequired = 3010;

// What an exit code tells an administrator, for the run log's last line.
inline const char16_t* ExitCodeMeaning(int code) {
  switch (code) {
    case kExitInstalled: return u"the product was installed";
    case kExitUserCancelled: return u"the user ended the program or cancelled the installation";
    case kExitFailed: return u"the installation failed and was rolled back";
    case kExitAnotherInstallation: return u"another installation was already running";
    case kExitRestartRequired: return u"the product was installed; a restart of the machine completes it";
    case kExitBadCommandLine: return u"the command line was not understood, nothing was changed";
    default: return u"unknown exit code";
  }
}

class ExitCodeTracker {
 public:
  // Every progress code the window receives.
  void OnProgress(std::uintptr_t code) {
    if (code == 11 || code == 12 || code == 13 || code == 26) errorSeen_ = true;
    if (code == 15) completeSeen_ = true;
    if (code == 14) rolledBackSeen_ = true;
    if (code == 25) restartSeen_ = true;
  }
  // The user asked a running installation to stop.
  void OnCancel() { cancelRequested_ = true; }
  // An installation worker was started.
  void OnWorkerStarted() { workerStarted_ = true; }
  // No worker thread could be created: nothing was installed, and it failed.
  void OnWorkerStartFailed() { startFailed_ = true; }
  // The touch device did not come within the run's limit: nothing was installed.
  void OnDeviceWaitExpired() { deviceWaitExpired_ = true; }

  // runFlag is the plan's run flag when the completion code arrived: the worker
  // clears it on a fatal error, the window on a cancel. An unattended worker
  // reports neither completion (15) nor rollback (14), so the flag tells.
  int Result(bool runFlag) const {
    if (startFailed_ || deviceWaitExpired_) return kExitFailed;
    if (!workerStarted_) return kExitUserCancelled;
    const int installed = restartSeen_ ? kExitRestartRequired : kExitInstalled;
    if (completeSeen_) return installed;
    if (errorSeen_) return kExitFailed;
    if (cancelRequested_) return kExitUserCancelled;
    if (rolledBackSeen_ || !runFlag) return kExitFailed;
    return installed;
  }

 private:
  bool workerStarted_ = false;
  bool startFailed_ = false;
  bool deviceWaitExpired_ = false;
  bool restartSeen_ = false;
  bool errorSeen_ = false;
  bool completeSeen_ = false;
  bool rolledBackSeen_ = false;
  bool cancelRequested_ = false;
};

}  // namespace touch
