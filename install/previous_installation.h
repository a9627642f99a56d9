// Finding and removing a previous installation before this one changes anything:
// the one the product key points at, wherever it lies, one that was killed before
// it ended, and one that lies where this one is about to go. Each is undone from
// its own uninstall.log by the removal worker.
#pragma once

#include "install/install_run.h"

namespace touch {

// The installation the product key points at (the log its "UninstallLog" value
// names, or for an installation made before that value the log beside its main
// service) and one a pending-log marker names; then the service the key names,
// which would block creating the new one.
void RemovePreviousByProductKey(InstallRun& run);

// An installation whose log lies where this one's will: in the folder the files
// go to, which is the product folder whatever the package's root is called (or
// the root's name when the product folder has none). Sets the run's log path.
void RemovePreviousAtTarget(InstallRun& run);

}  // namespace touch
