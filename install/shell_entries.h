// The installation's entries outside the product folder, in the shell and the
// registry: the product key, the Start-menu folders and shortcuts, the desktop
// menu entries, the system-folder files, the desktop shortcuts, the uninstall
// entry and the autostart values. Each is recorded once it exists; the uninstall
// entry and the autostart values whatever comes of them, so that a half-written
// one goes too.
#pragma once

#include "install/install_run.h"

namespace touch {

// Runs even after a failure: the rollback then removes the key again.
void RecordProductKey(InstallRun& run);
// Its two folder levels are made and recorded even when the run is stopping.
void CreateStartMenuShortcuts(InstallRun& run);
void AddDesktopMenuEntries(InstallRun& run);
void CopySystemFiles(InstallRun& run);
void CreateDesktopShortcuts(InstallRun& run);
// The version is the one the installed main program declares, if any.
void WriteUninstallEntryOf(InstallRun& run);
void WriteAutoStartValues(InstallRun& run);

}  // namespace touch
