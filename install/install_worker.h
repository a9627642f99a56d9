// The install worker: one whole installation on a thread of its own, from the plan
// the install script filled and the parameters the window hands over. It reports
// to the window only through progress messages and shares only the plan's run
// flag; every change it makes is recorded in an install log, which is on disk from
// the moment the product folder exists (install_journal.h), completed when the
// installation is kept and walked backwards to roll it back on failure or cancel.
#pragma once

#include <windows.h>

#include "core/install_plan.h"
#include "install/install_rules.h"
#include "system/win_handles.h"

namespace touch {

// The plan's handle of its worker thread. Destroying it closes the handle without
// waiting for the thread (the plan outlives the thread: it lives until the window
// is destroyed).
class Win32WorkerThread final : public WorkerThread {
 public:
  explicit Win32WorkerThread(HANDLE thread) : handle_(thread) {}
  HANDLE get() const { return handle_.get(); }

 private:
  UniqueHandleNull handle_;
};

// Called on the window thread. Drops a previous worker's handle (clearing the run
// flag first, without waiting), copies the parameters into the plan, sets the run
// flag and starts InstallWorker on the plan. False only when no thread could be
// created (the run flag is then clear again).
bool StartInstallWorker(InstallPlan& plan, const WorkerParams& params);

// The thread routine; its argument is the InstallPlan. Returns 0.
DWORD WINAPI InstallWorker(void* plan);

}  // namespace touch
