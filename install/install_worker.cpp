// The install worker: one installation as a table of named phases (see
// install_worker.h). It removes what an earlier installation left, prepares the
// folders, counts the progress bar's steps, makes the changes phase by phase,
// recording each one in its own log, and then either keeps the result or undoes
// every recorded change, newest first. Each phase lives in a file of its own; to
// add one, write it as a function of the run and give it a row below.
//
// A path that would exceed 259 characters is never shortened into another path:
// the step that needed it fails as that step fails for any other reason.
#include "install/install_worker.h"

#include <cstdint>
#include <string_view>

#include "core/run_log.h"
#include "install/driver_phase.h"
#include "install/file_phase.h"
#include "install/install_end.h"
#include "install/install_folders.h"
#include "install/install_run.h"
#include "install/install_steps.h"
#include "install/package_check.h"
#include "install/place_check.h"
#include "install/previous_installation.h"
#include "install/product_stop.h"
#include "install/progress_message.h"
#include "install/service_phase.h"
#include "install/shell_entries.h"
#include "install/target_check.h"
#include "system/process_control.h"

namespace touch {
namespace {

// One phase: its name in the run log, what it does, the progress bar's steps it
// makes (none when null), and whether the run log notes it once the run is
// stopping. Every phase is called whatever the run flag says; those that should
// not act once it is clear test it themselves.
struct InstallPhase {
  std::u16string_view name;
  void (*run)(InstallRun&);
  std::uint32_t (*steps)(const StepBasis&) = nullptr;
  WhenStopped whenStopped = WhenStopped::Unnoted;
};

// Making room for the installation, before its steps are counted. A check that
// should come before anything is removed goes first here.
constexpr InstallPhase kPreparation[] = {
    {u"previous installation named by the product key", RemovePreviousByProductKey},
    {u"previous installation in the target folder", RemovePreviousAtTarget},
    {u"install folders", PrepareInstallFolders},
};

// The changes, in the order they are made; the steps of these rows are the
// progress bar's total.
constexpr InstallPhase kChanges[] = {
    // The services are stopped before their files are replaced; running copies of
    // the programs hold their files open.
    {u"stop the product's services", StopProductServices},
    {u"stop the product's programs", StopProductPrograms},
    {u"write the package files", WritePackageFiles, PackageFileSteps},
    {u"product key", RecordProductKey, ProductKeySteps, WhenStopped::Noted},
    {u"drivers", InstallDrivers, DriverSteps},
    {u"services", CreateServices, ServiceSteps},
    {u"Start-menu shortcuts", CreateStartMenuShortcuts, StartMenuShortcutSteps, WhenStopped::Noted},
    {u"desktop menu entries", AddDesktopMenuEntries, DesktopMenuEntrySteps},
    {u"system-folder files", CopySystemFiles, SystemFileSteps},
    {u"desktop shortcuts", CreateDesktopShortcuts, DesktopShortcutSteps},
    {u"uninstall entry", WriteUninstallEntryOf, UninstallEntrySteps},
    {u"autostart values", WriteAutoStartValues, AutoStartSteps},
};

template <std::size_t N>
constexpr bool NoneCounted(const InstallPhase (&phases)[N]) {
  for (const InstallPhase& phase : phases)
    if (phase.steps) return false;
  return true;
}
static_assert(NoneCounted(kPreparation), "the steps are counted after the preparation");

StepBasis BasisOf(const InstallRun& run) { return StepBasis{run.plan, run.amd64, run.hidRuns}; }

// EnumDisplayMonitors callback: one count per monitor, and go on.
BOOL CALLBACK CountMonitor(HMONITOR, HDC, LPRECT, LPARAM counter) {
  ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

int CountMonitors() {
  int counter = 0;
  EnumDisplayMonitors(nullptr, nullptr, CountMonitor, reinterpret_cast<LPARAM>(&counter));
  return counter;
}

// The machine as the driver phase needs it, and the total of every change's steps,
// sent before the first file (a status message: not in an unattended run).
void CountSteps(InstallRun& run) {
  run.hidRuns = DriverRunCount(run.params.hidCount, run.params.hidCount == 0 ? CountMonitors() : 0);
  if (!run.plan.driverSets.empty()) {
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    run.amd64 = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
  }
  std::uint32_t total = 0;
  for (const InstallPhase& phase : kChanges)
    if (phase.steps) total += phase.steps(BasisOf(run));
  run.report.StartSteps(total);
}

// A phase that ends early, while the run goes on, has the progress bar moved on to
// where it would have ended, so the bar never falls behind what was counted.
template <std::size_t N>
void RunPhases(InstallRun& run, const InstallPhase (&phases)[N]) {
  for (const InstallPhase& phase : phases) {
    run.report.Phase(phase.name, phase.whenStopped);
    const std::uint32_t before = run.report.stepsDone();
    phase.run(run);
    // A record that did not reach the disk could not be undone by a later removal:
    // the installation fails as it does for a file that cannot be written.
    if (run.Running() && run.journal.broken()) {
      run.report.Event(u"install log " + run.logPath + u": a record did not reach the disk");
      run.report.Report(kProgressErrorFile, &run.logPath);
      run.Fail();
    }
    if (phase.steps && run.Running()) run.report.AdvanceTo(before + phase.steps(BasisOf(run)));
  }
}

void Execute(InstallRun& run) {
  InstallReport& report = run.report;
  const WorkerParams& params = run.params;
  report.Event(u"installation: language " + DescribeLanguage(params.languageId) +
               (params.targetIsProductFolder ? u", product folder " : u", base folder ") + params.targetFolder +
               (params.unattended ? u", unattended" : u", interactive"));
  if (run.places == ShellPlaces::AllUsers)
    report.Event(u"installation: for every user, since the account " + params.account.userSid +
                 u" is no person's: all-users Start menu and desktop, HKLM Run key");
  // The package is proven whole before the first phase: a damaged one changes
  // nothing, not even the removal of an earlier installation.
  if (!PackageIsWhole(run)) {
    report.Event(u"installation: the package is damaged, nothing was changed");
  } else if (!run.plan.tree) {
    report.Event(u"installation: no package loaded, nothing to install");
  } else {
    EnableDebugPrivilege();
    // Nothing is removed, made or written when a link stands where the
    // installation goes, or when the target shows already that the installation
    // could not be completed there: the run ends as a failed one that changed
    // nothing, and an earlier installation stays as it was.
    if (RefuseLinkedPlaces(run) || RefuseUnfitTarget(run)) {
      report.Event(u"installation: refused");
    } else {
      RunPhases(run, kPreparation);
      CountSteps(run);
      RunPhases(run, kChanges);
      if (!run.Running()) {
        RollBackInstallation(run);
        report.Event(u"installation: rolled back");
      } else if (KeepInstallation(run)) {
        report.Event(u"installation: complete");
      } else {
        report.Event(u"installation: rolled back");
      }
    }
  }
  if (report.window()) SendProgress(report.window(), kProgressDone, nullptr);
  ClearInstallLog(run.log);
}

}  // namespace

bool StartInstallWorker(InstallPlan& plan, const WorkerParams& params) {
  if (plan.workerThread) {
    plan.runFlag = false;
    plan.workerThread.reset();
  }
  plan.workerParams = params;
  plan.runFlag = true;
  HANDLE thread = CreateThread(nullptr, 0, InstallWorker, &plan, 0, nullptr);
  if (!thread) {
    plan.runFlag = false;
    return false;
  }
  plan.workerThread = std::make_unique<Win32WorkerThread>(thread);
  return true;
}

DWORD WINAPI InstallWorker(void* plan) {
  auto& installPlan = *static_cast<InstallPlan*>(plan);
  // Nothing may unwind out of a thread routine. Should memory run out half-way,
  // the window is still told that the worker has ended, so that it closes.
  try {
    InstallRun run(installPlan);
    Execute(run);
  } catch (...) {
    installPlan.runFlag.store(false);
    SendProgress(static_cast<HWND>(installPlan.workerParams.window), kProgressDone, nullptr);
  }
  return 0;
}

}  // namespace touch
