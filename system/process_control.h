// Starting the package's programs and batch files, and stopping the product's
// running programs before their files are replaced or deleted. Every call is
// synchronous and blocks the calling worker thread for at most its limits.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/path_helpers.h"

namespace touch {

// The wait of the install worker and the removal worker for each driver batch.
inline constexpr std::uint32_t kDriverBatchLimitMs = 180000;
// The rollback's shorter wait for a driver uninstall batch.
inline constexpr std::uint32_t kRollbackBatchLimitMs = 60000;
// How long a process asked to close gets, and again after it was terminated.
inline constexpr std::uint32_t kProcessCloseWaitMs = 30000;

// How a command went, for the run log: the installation itself never looks at a
// program's exit code.
struct CommandOutcome {
  bool started = false;
  std::uint32_t startError = 0;  // the system's error when it could not be started
  bool ended = false;            // it ended within the limit (never set without one)
  std::uint32_t exitCode = 0;    // when it ended
};

// Starts program (quoted, arguments after a blank) in its own folder with a new
// console and the given ShowWindow mode. With a limit, waits for it and ends it
// when the limit passes. True when it started and, with a limit, ended in time;
// the exit code decides nothing, it is only reported in outcome when asked for.
bool RunCommand(const std::u16string& program, const std::u16string* arguments, std::uint32_t limitMs,
                int showMode, CommandOutcome* outcome = nullptr);

// Asks every process running from exactly this program file (full path, compared
// case-sensitively) to close its windows, and terminates it when it has not ended
// within waitMs. A copy started from another folder is left alone. Always true.
bool StopProcessesOfImage(const std::u16string& path, std::uint32_t waitMs = kProcessCloseWaitMs);

// EnumWindows callback: posts WM_CLOSE and WM_DESTROY to each top-level window of
// the process whose id is processId. Always continues the enumeration.
BOOL CALLBACK CloseProcessWindows(HWND window, LPARAM processId);

// Enables SeDebugPrivilege for this process so that other users' processes can be
// opened with full access. Failures are ignored: without it fewer processes open.
void EnableDebugPrivilege();

}  // namespace touch
