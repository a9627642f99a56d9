// Removing a previous installation; see previous_installation.h.
#include "install/previous_installation.h"

#include "core/install_folder.h"
#include "core/path_helpers.h"
#include "core/text16.h"
#include "install/install_rules.h"
#include "removal/removal_worker.h"
#include "system/install_marker.h"
#include "system/path_exists.h"
#include "system/registry_string.h"
#include "system/service_control.h"
#include "system/shell_registry.h"
#include "system/win_handles.h"

namespace touch {
namespace {

// Undoes a previous installation from its log, waiting for the removal to end
// however long it takes.
void RemovePrevious(InstallRun& run, const std::u16string& logPath) {
  RemovalJob job;
  std::u16string refusal;
  if (!LoadRemovalLog(job, logPath, &refusal)) {
    // A log not to be obeyed changes nothing, and the installation goes on.
    run.report.Event(u"previous installation: " + logPath +
                     (refusal.empty() ? u" cannot be read" : u" not obeyed, " + refusal) + u", nothing removed");
    return;
  }
  run.report.Event(u"previous installation: removing it with " + logPath);
  job.runLog = run.report.runLog();
  std::u16string folder = CutLastComponent(logPath);
  // The removal pauses for its status line only where the line is shown.
  job.watched = run.report.Report(kProgressPreviousVersion, &folder);
  if (StartRemoval(job) && job.thread) WaitForSingleObject(job.thread.get(), INFINITE);
  StopRemoval(job);
  run.report.Event(u"previous installation: removed");
}

}  // namespace

void RemovePreviousByProductKey(InstallRun& run) {
  UniqueKey key;
  std::u16string keyLog, servicePath, serviceName;
  bool haveLog = false, havePath = false, haveName = false;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, W(kProductKeyPath), 0, KEY_READ, key.put()) == ERROR_SUCCESS) {
    haveLog = ReadRegistryString(key.get(), kUninstallLogValue, keyLog) && !keyLog.empty();
    havePath = ReadRegistryString(key.get(), L"MainServicePath", servicePath);
    haveName = ReadRegistryString(key.get(), L"MainServiceName", serviceName);
    key.reset();
  }
  // An installation or removal that was killed before it ended: its log lists
  // what is left, and the product key may not lead to it (yet, or any more).
  std::u16string pendingLog;
  if (ReadInstallMarker(pendingLog) && FileExists(pendingLog)) RemovePrevious(run, pendingLog);
  // The key names the log of the installation that wrote it; one written before
  // the key named it had its log beside the main service.
  std::u16string previousLog;
  if (haveLog)
    previousLog = std::move(keyLog);
  else if (havePath && !JoinPath(previousLog, {CutLastComponent(servicePath), kInstallLogName}))
    previousLog.clear();
  if (!previousLog.empty() && FileExists(previousLog)) RemovePrevious(run, previousLog);
  // An old service of that name would block creating the new one.
  if (haveName)
    run.report.Step(u"previous service " + serviceName + u" deleted", [&] { return DeleteServiceByName(serviceName); });
}

void RemovePreviousAtTarget(InstallRun& run) {
  std::u16string product;
  run.haveLogPath =
      ProductFolderPath(run.params.targetFolder, run.params.targetIsProductFolder, run.plan, product) &&
      BuildInstallLogPath(product, run.logPath);
  if (run.haveLogPath && FileExists(run.logPath)) RemovePrevious(run, run.logPath);
}

}  // namespace touch
