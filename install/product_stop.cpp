// Stopping the product's services and programs; see product_stop.h.
#include "install/product_stop.h"

#include "core/disk_path.h"
#include "core/path_helpers.h"
#include "system/path_exists.h"
#include "system/process_control.h"
#include "system/service_control.h"

namespace touch {

void StopProductServices(InstallRun& run) {
  for (const ServiceEntry& entry : run.plan.services) {
    if (!entry.file) continue;
    std::u16string name = BaseNameOf(entry.file->name);
    if (!ServiceExists(name)) continue;
    run.report.Status(kProgressStopService, &name, kServiceNoticePauseMs);
    run.report.Step(u"service " + name + u" stopped", [&] { return StopServiceByName(name); });
  }
}

void StopProductPrograms(InstallRun& run) {
  for (const auto& file : run.Tree().allFiles) {
    if (!run.Running()) break;
    std::u16string path;
    if (!DiskPathOf(*file, path)) continue;
    // The name test first: it costs nothing, while every existence test is a
    // file-system call per package file.
    if (IsProgramFile(path) && FileExists(path)) {
      StopProcessesOfImage(path);
      run.report.Event(u"program " + path + u": stopped where it was running");
    }
  }
}

}  // namespace touch
