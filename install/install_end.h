// How an installation ends once its changes are made: kept (the services started,
// the log completed, the programs to run afterwards started) or, when the run flag
// is clear, rolled back. Neither looks at the run flag any more.
#pragma once

#include "install/install_run.h"

namespace touch {

// False when the install log could not be completed on disk: the installation has
// then failed (message 11 with the log's path) and been rolled back.
bool KeepInstallation(InstallRun& run);

// Every recorded change undone, newest first, then the empty folders. The log on
// disk goes after the records it lists, so that a rollback that is killed is
// completed by the next run.
void RollBackInstallation(InstallRun& run);

}  // namespace touch
