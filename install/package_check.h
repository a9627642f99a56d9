// The installation's first step: the package must be whole before anything on the
// machine changes. The check itself runs on its own thread from the program's
// start (system/package_resource.h); this waits for its answer, which an
// attended run has long had by the time the device arrives.
#pragma once

#include "install/install_run.h"

namespace touch {

// True when the package is whole (or is a bare container, which carries no
// digest). Otherwise the run log names the expected and found digests, the
// window shows the damaged-package box (code 25), and the run is stopped before
// its first phase: nothing was changed, nothing is rolled back.
bool PackageIsWhole(InstallRun& run);

}  // namespace touch
