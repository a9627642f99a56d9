// The installation's step count; see install_steps.h.
#include "install/install_steps.h"

#include "install/install_rules.h"

namespace touch {

std::uint32_t DriverEntrySteps(const DriverSet& set, bool amd64, int hidRuns) {
  if (!DriverInstallBatch(set, amd64)) return 0;
  if (!IsHidEntry(set)) return 1;
  return hidRuns < 1 ? 1u : static_cast<std::uint32_t>(hidRuns);
}

std::uint32_t CountInstallSteps(const InstallPlan& plan, bool amd64, int hidRuns) {
  std::uint32_t steps = 1;  // the product key
  if (plan.tree) steps += static_cast<std::uint32_t>(plan.tree->allFiles.size());
  for (const DriverSet& set : plan.driverSets) steps += DriverEntrySteps(set, amd64, hidRuns);
  steps += static_cast<std::uint32_t>(plan.services.size() + plan.startMenuShortcuts.size() +
                                      plan.desktopMenuEntries.size() + plan.systemFiles.size() +
                                      plan.desktopShortcuts.size() + plan.autoStart.size());
  if (plan.uninstaller) ++steps;
  return steps;
}

}  // namespace touch
