// Stopping what runs of the product before its files are replaced: its services,
// and running copies of its programs, which hold their files open.
#pragma once

#include "install/install_run.h"

namespace touch {

// Each of the package's services that exists is stopped, waiting for it.
void StopProductServices(InstallRun& run);

// Every process running from one of the package's program files as installed.
void StopProductPrograms(InstallRun& run);

}  // namespace touch
