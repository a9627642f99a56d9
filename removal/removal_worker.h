// The removal worker: undoes a previous installation from its uninstall.log on a
// thread of its own, newest record first, in two passes (stop what runs, then
// delete), then takes down the installation's empty folders. It reports nothing
// and passes over every failure. Two programs use it: the install worker, which
// removes a previous installation before it installs, and the uninstaller. Each
// loads a job, starts it, waits for the thread without a time limit and stops it.
//
// The log file itself goes only after every other record has been undone: a
// removal that is killed half way leaves its log, and the next removal or
// installation finds it and completes the work.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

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
  ~RemovalJob();
};

// Stops the job, then reads the log file into a new log and keeps its path. False,
// leaving the job empty, when the file cannot be read.
bool LoadRemovalLog(RemovalJob& job, const std::u16string& logPath);
// Waits for a held thread, then runs RunRemoval on a new thread. False when the job
// holds no log or the thread cannot be created.
bool StartRemoval(RemovalJob& job);
// Waits for a held thread without a time limit, closes it, and drops the log.
void StopRemoval(RemovalJob& job);
// The thread body; job is the RemovalJob. Returns 0.
DWORD WINAPI RunRemoval(void* job);

// The pauses of a removal: after each record of the second pass, and at the end.
inline constexpr DWORD kRemovalRecordPauseMs = 30;
inline constexpr DWORD kRemovalEndPauseMs = 500;

}  // namespace touch
