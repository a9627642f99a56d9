// One installation's state, shared by its phases: the plan and this run's own copy
// of the parameters, the reporting, the install log with its journal on disk, and
// what the early phases find out for the later ones. Each phase is a function of
// its own file taking the run (install_worker.cpp lists them in their order).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/install_log.h"
#include "core/install_plan.h"
#include "core/path_helpers.h"
#include "core/shell_places.h"
#include "install/install_journal.h"
#include "install/install_report.h"

namespace touch {

struct InstallRun {
  explicit InstallRun(InstallPlan& installPlan)
      : plan(installPlan),
        params(installPlan.workerParams),
        report(static_cast<HWND>(params.window), params.unattended, params.showsProgress, params.runLog.get(),
               installPlan.runFlag),
        places(ShellPlacesFor(params.account)) {}
  InstallRun(const InstallRun&) = delete;
  InstallRun& operator=(const InstallRun&) = delete;

  bool Running() const { return plan.runFlag.load(); }
  void Fail() { plan.runFlag.store(false); }
  PackageTree& Tree() { return *plan.tree; }
  // The folder from which no level down to the product folder may be a link: the
  // base folder, or the folder that holds a product folder given itself (as much
  // the administrator's choice as a base folder, while the product folder in it
  // must be no link).
  std::u16string LinkWalkTop() const {
    return params.targetIsProductFolder ? CutLastComponent(params.targetFolder) : params.targetFolder;
  }

  InstallPlan& plan;
  const WorkerParams params;  // this run's own copy: the window may start another
  InstallReport report;       // its run log lives as long as the copy of the parameters
  // The installing account's Start menu, desktop and Run key, or every user's.
  const ShellPlaces places;
  InstallLog log;
  InstallJournal journal;  // after the log: it detaches from it first

  // This installation's uninstall.log in the product folder (target\company\folder,
  // or the target itself when it is the product folder), when that path fits;
  // found with the previous installation at the target.
  std::u16string logPath;
  bool haveLogPath = false;
  // target\company and the extraction root below it, when they fit; a target that
  // is the product folder has no company folder of the product's.
  std::u16string companyDir;
  bool haveCompanyDir = false;
  bool haveInstallRoot = false;
  // The final path of the extraction root once it exists, reached through no
  // link: every file written or deleted below it is checked against this on its
  // own handle (system/link_guard.h). Empty when it could not be taken, and then
  // nothing is written below it.
  std::u16string productPlace;
  // The product folder was there, and others than the administrators could change
  // it or the company folder above it when the run found them: what lies in it is
  // not trusted (install/found_aside.h).
  bool foundUntrusted = false;
  // The machine, as the step count found it: the driver phase runs by it.
  bool amd64 = false;
  int hidRuns = 1;
  // A driver's install batch said that the driver is in place only after a restart.
  bool restartRequired = false;
  std::uint64_t bytesWritten = 0;  // package and system-folder files, for the uninstall entry
  // Files that were there before and were renamed aside for the package's own
  // (core/kept_aside.h): the rollback puts them back, a completed run deletes them.
  std::vector<std::u16string> keptAside;
  // The product's folders that this run made (the company folder, the product
  // folder, the package's folders), top first: the only ones its rollback takes
  // away, once empty. A folder that was there before stays.
  std::vector<std::u16string> madeFolders;
};

}  // namespace touch
