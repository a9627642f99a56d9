// The driver phase; see driver_phase.h.
#include "install/driver_phase.h"

#include <vector>

#include "core/disk_path.h"
#include "install/install_rules.h"
#include "install/install_steps.h"
#include "system/process_control.h"
#include "system/run_log_file.h"

namespace touch {
namespace {

// A driver batch within its limit, noted with its exit code. The code decides
// nothing, except that an install batch that asks for a restart makes the
// installation end with 3010.
bool RunBatch(InstallRun& run, const std::u16string& batch, bool installs) {
  CommandOutcome outcome;
  const bool ok = RunCommand(batch, nullptr, kDriverBatchLimitMs, SW_HIDE, &outcome);
  if (installs && outcome.ended && AsksForRestart(outcome.exitCode)) run.restartRequired = true;
  if (RunLog* runLog = run.report.runLog()) {
    runLog->Write(u"driver batch " + batch +
                  (!outcome.started ? u": not started, error " + SystemError(outcome.startError)
                   : outcome.ended  ? u": exit code " + Decimal(outcome.exitCode)
                                    : u": still running after " + Decimal(kDriverBatchLimitMs / 1000) + u" s, ended"));
  }
  return ok;
}

void InstallDriver(InstallRun& run, const DriverSet& set) {
  const PackageFile* installBatch = DriverInstallBatch(set, run.amd64);
  if (!installBatch) return;
  std::u16string install, uninstall;
  if (!DiskPathOf(*installBatch, install)) return;
  // Without its uninstall batch's path the entry could not be undone.
  if (const PackageFile* uninstallBatch = DriverUninstallBatch(set, run.amd64))
    if (!DiskPathOf(*uninstallBatch, uninstall)) return;
  run.report.Status(kProgressInstallDriver, &install, 0);
  if (!uninstall.empty()) {
    // A driver left from an earlier installation goes first; its outcome does not matter.
    RunBatch(run, uninstall, false);
    run.report.Pause(kDriverUninstallPauseMs);
  }
  int runs = IsHidEntry(set) ? run.hidRuns : 1;
  bool installed = false;
  for (int i = 0; i < runs; ++i) {
    if (RunBatch(run, install, true)) installed = true;
    run.report.Advance();
  }
  run.report.Event(u"driver " + install + (installed ? u": installed" : u": not installed, passed over"));
  if (installed) AppendLogText(run.log, LogDriverUninstall, uninstall);
}

}  // namespace

// The plan's own list stays as the script filled it, so that a second
// installation from the same plan orders it the same way.
void InstallDrivers(InstallRun& run) {
  if (run.plan.driverSets.empty()) return;
  std::vector<DriverSet> sets = run.plan.driverSets;
  OrderDriverSets(sets);
  for (const DriverSet& set : sets) {
    if (!run.Running()) break;
    const std::uint32_t before = run.report.stepsDone();
    InstallDriver(run, set);
    run.report.AdvanceTo(before + DriverEntrySteps(set, run.amd64, run.hidRuns));
  }
}

}  // namespace touch
