// The product's services: each created afresh once its files are on disk, and
// started when the installation is kept.
#pragma once

#include "install/install_run.h"

namespace touch {

// Deletes a service of the same name first; a service that cannot be created
// fails the installation (error box, then the rollback).
void CreateServices(InstallRun& run);

// Starts each service and waits for it; recorded whatever comes of it.
void StartServices(InstallRun& run);

}  // namespace touch
