// What the installation can know before its first change, checked before an
// earlier installation is removed: that every path of the package and its log
// fits below the target, that the product folder can be made and a file written
// in it, that its drive has room for the files with a margin, and that every file
// the installation replaces can be deleted (no other program holds it open).
// Otherwise the machine would end with neither installation: the earlier one
// removed, the new one failing at its first file.
//
// A check that fails ends the run as a file that cannot be written does: the error
// box with the path and the system's reason (or, unattended, its run-log line),
// 1603, and nothing changed. Retry in the box checks again.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "install/install_run.h"

namespace touch {

// Room asked for beyond the files: the journal, the log written again at the end,
// the folders.
inline constexpr std::uint64_t kRoomMarginBytes = std::uint64_t(1) << 20;

// A check that failed: what was checked (for the run log), the path the error box
// names, and the system's reason.
struct TargetUnfit {
  std::u16string check;
  std::u16string path;
  DWORD error = 0;
};

// The first check that fails, in the order above; nothing when all pass. The
// folders and the probe file it makes are gone again when it returns.
std::optional<TargetUnfit> FirstUnfitTarget(const InstallRun& run);

// True when a check failed (after any Retry) and the run was stopped.
bool RefuseUnfitTarget(InstallRun& run);

}  // namespace touch
