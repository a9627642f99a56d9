// The steps of an installation as its progress bar counts them: one per package
// file, one for the product key, one per run of a driver entry's install batch,
// one per service, shortcut, desktop menu entry and system-folder file, one for
// the uninstall entry and one per autostart value. The worker counts them all
// before the first file and reports each one as it is done.
#pragma once

#include <cstdint>

#include "core/install_plan.h"

namespace touch {

// The runs of a driver entry's install batch on this architecture: none without
// one, hidRuns for an HID entry, else one.
std::uint32_t DriverEntrySteps(const DriverSet& set, bool amd64, int hidRuns);

// Every step of the plan, for an installation with this run count of HID
// batches on this architecture.
std::uint32_t CountInstallSteps(const InstallPlan& plan, bool amd64, int hidRuns);

}  // namespace touch
