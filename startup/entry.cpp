// Program entry of setup.exe (first stage): loads the package resource of its own
// module and ends. The wizard takes over from here.
#include <windows.h>

#include "package/install_plan.h"
#include "package/package_resource.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  touch::SetProgramPathFromModule();
  touch::InstallPlan plan;
  touch::LoadPackageResource(instance, plan);
  return 0;
}
