// Which uninstall.log files a removal obeys. A log is a list of things for the
// elevated removal to stop, run and delete, so whoever could write it could make
// the removal act on the rest of the machine. A log is obeyed only when
//   - it is a file of its own (no link, no second name of another file),
//   - the folder it lies in is no link, and its owner and everyone its DACL lets
//     change it are trusted accounts (core/folder_trust.h) as the run finds it,
//     before this run takes any folder over, and
//   - that folder is the product folder that the log's header names (their final
//     paths agree), so that the places the removal may touch (removal/record_scope.h)
//     follow from where the log really lies, never from its header alone.
// Whatever leads to a log (the pending-run note, the product key, the target
// folder, the uninstaller's own folder) leads only to one that passes.
#pragma once

#include <string>

#include "core/install_log.h"

namespace touch {

// Empty when the log read from logPath may be obeyed; otherwise why not, for the
// run log ("its folder can be changed by S-1-5-...").
std::u16string InstallLogDistrust(const InstallLog& log, const std::u16string& logPath);

}  // namespace touch
