// The services phase; see service_phase.h.
#include "install/service_phase.h"

#include "core/disk_path.h"
#include "core/path_helpers.h"
#include "system/service_control.h"

namespace touch {

// The service's name is the base name of its program file, the same rule StopProductServices and
// StartServices follow, so all three must derive it alike.
void CreateServices(InstallRun& run) {
  InstallReport& report = run.report;
  for (const ServiceEntry& entry : run.plan.services) {
    if (!run.Running()) break;
    // Stands before the file test, so an entry skipped for want of a file goes through it too.
    const InstallReport::StepOnExit step(report);
    if (!entry.file) continue;
    std::u16string name = BaseNameOf(entry.file->name);
    if (ServiceExists(name)) {
      report.Status(kProgressDeleteService, &name, kServiceNoticePauseMs);
      report.Step(u"existing service " + name + u" deleted", [&] { return DeleteServiceByName(name); });
    }
    std::u16string path;
    bool fits = DiskPathOf(*entry.file, path);
    std::u16string shown = fits ? path : ShownPathOf(*entry.file);
    report.Status(kProgressInstallService, &shown, kServiceNoticePauseMs);
    const std::u16string* description = entry.description ? &*entry.description : nullptr;
    const bool created = report.Step(u"service " + name + u" (" + shown + u") created", [&] {
      // A path over the limit becomes a failed step without InstallService being called, so it
      // takes the same way as any other creation error: the error box, then Fail.
      return fits ? InstallService(name, path, description) : Failed(ERROR_FILENAME_EXCED_RANGE);
    });
    if (created) {
      // This record holds the program's path, while StartServices records the service's name.
      AppendLogText(run.log, LogService, path);
    } else {
      report.Report(kProgressErrorService, &shown);
      run.Fail();
    }
  }
}

// Has no Running test, and the result of a start is not looked at: a service that does not start
// leaves the installation standing.
void StartServices(InstallRun& run) {
  for (const ServiceEntry& entry : run.plan.services) {
    if (!entry.file) continue;
    std::u16string name = BaseNameOf(entry.file->name);
    run.report.Status(kProgressStartService, &name, kServiceStartPauseMs);
    run.report.Step(u"service " + name + u" running", [&] { return StartServiceByName(name); });
    AppendLogText(run.log, LogServiceStarted, name);
  }
}

}  // namespace touch
