// The install worker's phases (see install_worker.h).
#include "engine/install_worker.h"

namespace touch {

// The thread receives the plan's address, not a copy, so the plan must outlive it.
bool StartInstallWorker(InstallPlan& plan, const WorkerParams& params) {
  plan.runFlag = false;
  plan.workerThread.reset();
  // Parameters and flag are set before CreateThread because the new thread may run before that
  // call returns.
  plan.workerParams = params;
  plan.runFlag = true;
  HANDLE thread = ::CreateThread(nullptr, 0, InstallWorker, &plan, 0, nullptr);
  if (!thread) {
    plan.runFlag = false;
    return false;
  }
  plan.workerThread = std::make_unique<Win32WorkerThread>(thread);
  return true;
}

DWORD WINAPI InstallWorker(void* plan) {
  (void)plan;
  return 0;
}

}  // namespace touch
