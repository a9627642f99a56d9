// The installation's step counts; see install_steps.h.
#include "install/install_steps.h"

#include "install/install_rules.h"

namespace touch {
namespace {

// Turns the plan into progress steps, with one function per counted phase, all of one signature so
// that a phase table can hold them. The worker calls them for the total and again to move the bar
// on after a phase, so both agree only while the plan's lists and the basis stay the same.
template <typename List>
std::uint32_t CountOf(const List& list) {
  return static_cast<std::uint32_t>(list.size());
}

}  // namespace

std::uint32_t DriverEntrySteps(const DriverSet& set, bool amd64, int hidRuns) {
  // Tested before the tag: an entry tagged only for the other architecture, with no batch for this
  // one, adds no steps.
  if (!DriverInstallBatch(set, amd64)) return 0;
  if (!IsHidEntry(set)) return 1;
  // Raising low values to one also keeps a negative count from becoming a huge unsigned number.
  return hidRuns < 1 ? 1u : static_cast<std::uint32_t>(hidRuns);
}

std::uint32_t PackageFileSteps(const StepBasis& basis) {
  return basis.plan.tree ? CountOf(basis.plan.tree->allFiles) : 0;
}

std::uint32_t ProductKeySteps(const StepBasis&) { return 1; }

std::uint32_t DriverSteps(const StepBasis& basis) {
  std::uint32_t steps = 0;
  for (const DriverSet& set : basis.plan.driverSets) steps += DriverEntrySteps(set, basis.amd64, basis.hidRuns);
  return steps;
}

std::uint32_t ServiceSteps(const StepBasis& basis) { return CountOf(basis.plan.services); }
std::uint32_t StartMenuShortcutSteps(const StepBasis& basis) { return CountOf(basis.plan.startMenuShortcuts); }
std::uint32_t DesktopMenuEntrySteps(const StepBasis& basis) { return CountOf(basis.plan.desktopMenuEntries); }
std::uint32_t SystemFileSteps(const StepBasis& basis) { return CountOf(basis.plan.systemFiles); }
std::uint32_t DesktopShortcutSteps(const StepBasis& basis) { return CountOf(basis.plan.desktopShortcuts); }
std::uint32_t UninstallEntrySteps(const StepBasis& basis) { return basis.plan.uninstaller ? 1 : 0; }
std::uint32_t AutoStartSteps(const StepBasis& basis) { return CountOf(basis.plan.autoStart); }

}  // namespace touch
