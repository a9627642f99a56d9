// The removal worker: undoes a previous installation from its uninstall.log on a
// thread of its own, newest record first, in two passes (stop what runs, then
// delete), then takes down the installation's empty folders. It reports nothing
// and passes over every failure. Two programs use it: the install worker, which
// removes a previous installation before it installs, and the uninstaller. Each
// loads a job, starts it, waits for the thread without a time limit and stops it.
//
// What leads back to the installation goes only after everything it lists: the
// uninstall entry, then the uninstaller, the log file, the installation's folders
// and last the note of the removal under way. A removal killed at any moment thus
// leaves a way to finish it: the entry and its uninstaller (for a person or a
// deployment tool), or the log and the note (for the next installer).
//
// A file that cannot be deleted (another program holds it open) is deleted by the
// system at the next restart, with its emptied folders; the job lists such files.
// The pauses that give a status line time to be read are made only when someone
// watches the removal.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/install_log.h"
#include "core/run_log.h"
#include "system/win_handles.h"

namespace touch {

// Empty (no log), loaded (log), running (log and thread) or finished (the thread
// has ended). Stopping always waits for the thread: a removal is not interrupted.
struct RemovalJob {
  std::unique_ptr<InstallLog> log;
  UniqueHandleNull thread;
  // The file the log was read from; deleted after all the records.
  std::u16string logPath;
  // A program of the installation that is running while it is removed (the
  // uninstaller that handed over to its copy): it is not stopped, and its file
  // goes only once beforeLastFiles has returned.
  std::u16string runningProgram;
  std::function<void()> beforeLastFiles;
  RunLog* runLog = nullptr;  // borrowed: notes each record undone; null: no notes
  // Set when the removal's progress is shown: only then does it pause.
  bool watched = false;
  // The outcome, kept until the next LoadRemovalLog: files (and then folders) the
  // system deletes at the next restart, and files that stay.
  std::vector<std::u16string> atRestart;
  std::vector<std::u16string> left;
  ~RemovalJob();
};

// Stops the job, forgets the outcome of the last run, then reads the log file into
// a new log and keeps its path. False, leaving the job empty, when the file cannot
// be read, or when it is not to be obeyed (removal/log_trust.h): then refusal
// (when given) says why, and stays empty for a file that cannot be read.
bool LoadRemovalLog(RemovalJob& job, const std::u16string& logPath, std::u16string* refusal = nullptr);
// Waits for a held thread, then runs RunRemoval on a new thread. False when the job
// holds no log or the thread cannot be created.
bool StartRemoval(RemovalJob& job);
// Waits for a held thread without a time limit, closes it, and drops the log.
void StopRemoval(RemovalJob& job);
// The thread body; job is the RemovalJob. Returns 0.
DWORD WINAPI RunRemoval(void* job);

// The removal's outcome as an exit code: 0 when nothing of the installation is left,
// 3010 when the system completes it at the next restart, 1603 when a file stays.
int RemovalExitCode(const RemovalJob& job);

// The pauses of a watched removal: after each record of the second pass, and at the end.
inline constexpr DWORD kRemovalRecordPauseMs = 30;
inline constexpr DWORD kRemovalEndPauseMs = 500;

}  // namespace touch
