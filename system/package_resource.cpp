// Loading the package resource of a module.
#include "system/package_resource.h"

#include "system/own_program.h"
#include "system/win_handles.h"

namespace touch {

void SetProgramPathFromModule() {
  std::u16string path;
  SetProgramPath(OwnProgramPath(path) ? path : std::u16string());
}

bool LoadPackageResource(HMODULE module, InstallPlan& plan, bool* scriptComplete) {
  if (scriptComplete) *scriptComplete = false;
  HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(kPackageResourceId), L"RES_DATA");
  HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) {
    // No package: the same state a rejected one leaves behind.
    LoadPackage(nullptr, 0, plan);
    return false;
  }
  const DWORD size = SizeofResource(module, info);
  bool accepted = LoadPackage(static_cast<const std::uint8_t*>(bytes), size, plan, scriptComplete);
  FreeResource(loaded);  // a no-op on Win32, kept as the documented pairing
  return accepted;
}

}  // namespace touch
