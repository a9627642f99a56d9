// The steps of an installation as its progress bar counts them: one per package
// file, one for the product key, one per run of a driver entry's install batch,
// one per service, shortcut, desktop menu entry and system-folder file, one for
// the uninstall entry and one per autostart value. Each phase of the worker's
// table names its count here; the total is the sum over that table, reported
// before the first file, and a phase that ends early is moved on to its count.
#pragma once

#include <cstdint>

#include "core/install_plan.h"

namespace touch {

// What the counts depend on besides the plan: the machine's architecture and how
// often an HID batch runs.
struct StepBasis {
  const InstallPlan& plan;
  bool amd64 = false;
  int hidRuns = 1;
};

// The runs of a driver entry's install batch on this architecture: none without
// one, hidRuns for an HID entry, else one.
std::uint32_t DriverEntrySteps(const DriverSet& set, bool amd64, int hidRuns);

// The steps of each counted phase.
std::uint32_t PackageFileSteps(const StepBasis& basis);
std::uint32_t ProductKeySteps(const StepBasis& basis);
std::uint32_t DriverSteps(const StepBasis& basis);
std::uint32_t ServiceSteps(const StepBasis& basis);
std::uint32_t StartMenuShortcutSteps(const StepBasis& basis);
std::uint32_t DesktopMenuEntrySteps(const StepBasis& basis);
std::uint32_t SystemFileSteps(const StepBasis& basis);
std::uint32_t DesktopShortcutSteps(const StepBasis& basis);
std::uint32_t UninstallEntrySteps(const StepBasis& basis);
std::uint32_t AutoStartSteps(const StepBasis& basis);

}  // namespace touch
