// Loading the package resource of a module, and the one-time check of the
// program's own.
#include "system/package_resource.h"

#include <memory>
#include <mutex>

#include "system/own_program.h"
#include "system/win_handles.h"

namespace touch {
namespace {

// Finds RES_DATA id in module; the locked bytes and their size, or null.
const std::uint8_t* FindPackageBytes(HMODULE module, WORD id, DWORD& size) {
  HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), L"RES_DATA");
  HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  size = bytes ? SizeofResource(module, info) : 0;
  // FreeResource is a no-op on Win32: the bytes stay mapped with the module.
  return static_cast<const std::uint8_t*>(bytes);
}

// The program's own package: where its container is, found once, and the check.
// Created on first use and never destroyed: the check thread may still run when
// the process ends, and it must not meet destroyed members.
class ProgramPackage {
 public:
  static ProgramPackage& Get() {
    static ProgramPackage* package = new ProgramPackage();
    return *package;
  }

  void Start() {
    std::call_once(started_, [this] {
      opened_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
      checked_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
      UniqueHandleNull thread(CreateThread(nullptr, 0, &Run, this, 0, nullptr));
      // No thread: the check runs here and now instead.
      if (!thread) Run(this);
    });
  }

  // The container once it is found; null when there is no package or its
  // envelope header cannot be read.
  const PackageContainer* Container() {
    Start();
    WaitForSingleObject(opened_.get(), INFINITE);
    return openedWell_ ? &container_ : nullptr;
  }

  PackageCheckResult Result() {
    Start();
    WaitForSingleObject(checked_.get(), INFINITE);
    return result_;
  }

 private:
  static DWORD WINAPI Run(void* self) {
    static_cast<ProgramPackage*>(self)->Check();
    return 0;
  }

  void Check() {
    LARGE_INTEGER frequency{}, start{}, end{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    DWORD size = 0;
    const std::uint8_t* bytes = FindPackageBytes(nullptr, kEnvelopeResourceId, size);
    if (bytes) {
      result_.enveloped = true;
      openedWell_ = container_.Open(bytes, size);
      // A resource that lacks the magic is no envelope either: damaged.
      openedWell_ = openedWell_ && container_.enveloped();
    } else {
      bytes = FindPackageBytes(nullptr, kPackageResourceId, size);
      openedWell_ = bytes != nullptr && container_.Open(bytes, size) && !container_.enveloped();
    }
    SetEvent(opened_.get());
    if (result_.enveloped) {
      result_.check = container_.Check();
      result_.whole = openedWell_ && result_.check.Whole();
    }
    QueryPerformanceCounter(&end);
    if (frequency.QuadPart > 0)
      result_.microseconds = static_cast<std::uint32_t>((end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart);
    SetEvent(checked_.get());
  }

  std::once_flag started_;
  UniqueHandleNull opened_, checked_;
  PackageContainer container_;
  bool openedWell_ = false;
  PackageCheckResult result_;
};

}  // namespace

void SetProgramPathFromModule() {
  std::u16string path;
  SetProgramPath(OwnProgramPath(path) ? path : std::u16string());
}

bool LoadPackageResource(HMODULE module, InstallPlan& plan, bool* scriptComplete) {
  if (scriptComplete) *scriptComplete = false;
  if (module == nullptr || module == GetModuleHandleW(nullptr)) {
    if (const PackageContainer* container = ProgramPackageContainer())
      return LoadPackage(*container, plan, scriptComplete);
  } else {
    DWORD size = 0;
    if (const std::uint8_t* bytes = FindPackageBytes(module, kPackageResourceId, size))
      return LoadPackage(bytes, size, plan, scriptComplete);
  }
  // No package: the same state a rejected one leaves behind.
  LoadPackage(nullptr, 0, plan);
  return false;
}

void StartProgramPackageCheck() { ProgramPackage::Get().Start(); }

const PackageContainer* ProgramPackageContainer() { return ProgramPackage::Get().Container(); }

PackageCheckResult WaitProgramPackageCheck() { return ProgramPackage::Get().Result(); }

}  // namespace touch
