// The drivers: each entry's uninstall batch (for a driver left from an earlier
// installation), then its install batch, once or, for an HID entry, once per
// screen; HID entries first, each group in script order.
#pragma once

#include "install/install_run.h"

namespace touch {

// A failed entry is passed over: no record, no message, the run goes on.
void InstallDrivers(InstallRun& run);

}  // namespace touch
