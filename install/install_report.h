// What an installation tells while it runs: the status messages to the window and
// the pauses that give each of them time to be read, the progress bar's step count,
// and the lines of the run log. The rules of install_rules.h decide which messages
// and pauses a run makes; this class only carries them out.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/progress_codes.h"
#include "core/run_log.h"
#include "system/result.h"

namespace touch {

// The pauses belong to the status line: they give each message time to be read.
inline constexpr DWORD kFilePauseMs = 50;
inline constexpr DWORD kServiceNoticePauseMs = 50;
inline constexpr DWORD kServiceStartPauseMs = 500;
inline constexpr DWORD kDriverUninstallPauseMs = 1000;
inline constexpr DWORD kCompletePauseMs = 3000;
inline constexpr DWORD kCancelPauseMs = 2000;
inline constexpr DWORD kLaunchPauseMs = 500;
inline constexpr DWORD kRollbackRecordPauseMs = 30;

// Whether a phase is noted in the run log once the run is stopping: only those that
// still do something whatever the run flag says (the product key, the Start-menu
// folders, the rollback) are.
enum class WhenStopped { Unnoted, Noted };

class InstallReport {
 public:
  // window: null for no messages at all. runLog: null for none. runFlag: the plan's,
  // read for the phase notes.
  // showsProgress: the window shows the progress bar though the run is unattended.
  InstallReport(HWND window, bool unattended, bool showsProgress, RunLog* runLog, const std::atomic<bool>& runFlag)
      : window_(window), unattended_(unattended), showsProgress_(showsProgress), runLog_(runLog), runFlag_(runFlag) {}
  InstallReport(const InstallReport&) = delete;
  InstallReport& operator=(const InstallReport&) = delete;

  // ---- Messages and pauses ----

  // Sends the message when the rules allow it; says whether it went out.
  bool Report(std::uint32_t code, const std::u16string* text);
  // A file that cannot be written, with the system's reason, in a box that the
  // window may answer with Retry; true when it did. A run without a window, or
  // whose rules send no file error, never retries.
  bool AskRetryFile(const std::u16string& path, DWORD error);
  // A status message and the pause that belongs to it.
  void Status(std::uint32_t code, const std::u16string* text, DWORD pauseMs);
  // A pause of its own, made only when someone is watching.
  void Pause(DWORD ms) const;
  // Someone is watching: the run makes its pauses and shows each file in its turn.
  bool watched() const;
  HWND window() const { return window_; }

  // ---- The progress bar's steps ----

  // Sets the total and sends the count (a status message: not in an unattended run).
  void StartSteps(std::uint32_t total);
  std::uint32_t stepsDone() const { return stepsDone_; }
  std::uint32_t stepsTotal() const { return stepsTotal_; }
  void Advance() { AdvanceTo(stepsDone_ + 1); }
  // An entry that ends early moves on to where it would have ended; never past the
  // total, never back.
  void AdvanceTo(std::uint32_t done);

  // One step for a walk's entry when its code is over, however it ends: an entry
  // passed over is a step done too.
  class StepOnExit {
   public:
    explicit StepOnExit(InstallReport& report) : report_(report) {}
    ~StepOnExit() { report_.Advance(); }
    StepOnExit(const StepOnExit&) = delete;
    StepOnExit& operator=(const StepOnExit&) = delete;

   private:
    InstallReport& report_;
  };

  // ---- The run log ----

  RunLog* runLog() const { return runLog_; }
  void Event(std::u16string_view text) { Note(runLog_, text); }
  // A phase is noted as it begins (see WhenStopped).
  void Phase(std::u16string_view name, WhenStopped stopped);
  // A step's outcome; a failure with the system's code and text when it gave one.
  void Outcome(std::u16string_view step, bool ok, DWORD error = 0);
  // Runs op, which returns the operation's Result, and notes how it went.
  template <typename Op>
  bool Step(std::u16string_view step, Op op) {
    const Result result = op();
    Outcome(step, result.ok, result.error);
    return result.ok;
  }

 private:
  void SendSteps();

  const HWND window_;
  const bool unattended_;
  const bool showsProgress_;
  RunLog* const runLog_;
  const std::atomic<bool>& runFlag_;
  std::uint32_t stepsDone_ = 0;
  std::uint32_t stepsTotal_ = 0;
};

}  // namespace touch
