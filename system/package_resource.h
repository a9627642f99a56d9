// The package resource of a running module (Windows only), read with the same
// LoadPackage as every other copy of the package. The module carries the bare
// container as RES_DATA 199 or the envelope as RES_DATA 200
// (core/package_container.h); 200 is preferred.
#pragma once

#include <windows.h>

#include <cstdint>

#include "core/install_plan.h"
#include "core/package_container.h"

namespace touch {

// Sets ProgramPath() to the full path of the running program.
void SetProgramPathFromModule();

// Finds the package resource in module (null: the program itself) and runs
// LoadPackage on its container. A module without one, or whose envelope header
// cannot be read, is treated like a rejected package: the plan is reset and
// holds no tree. Returns LoadPackage's result.
// The tree refers to the container, which lives as long as the process: the
// mapped resource itself, or for a compressed envelope its pieces, unpacked as
// they are read and the last three kept (core/piece_cache.h). A reload (the
// language switch) therefore reads the same bytes again and copies none. Only
// the program's own module may carry an envelope; another module's is not read.
bool LoadPackageResource(HMODULE module, InstallPlan& plan, bool* scriptComplete = nullptr);

// The check of the program's own package, on a thread of its own: every piece
// of the envelope is read (and unpacked, when it is compressed) and the
// container's digest compared with the one the envelope carries.
// StartProgramPackageCheck starts it (once; later calls do nothing), so that it
// runs while the person reads the first pages; LoadPackageResource waits only
// for the envelope's header, WaitProgramPackageCheck for the whole check,
// starting it first if nobody has.
struct PackageCheckResult {
  bool enveloped = false;  // false: a bare container or no package, which carry no digest
  bool whole = true;       // false: the envelope does not unpack or its digest differs
  EnvelopeCheck check;     // the digests, for the run log
  std::uint32_t microseconds = 0;  // how long finding, unpacking and hashing took
};
void StartProgramPackageCheck();
PackageCheckResult WaitProgramPackageCheck();

// The program's own container, once found; null when the program carries no
// package or its envelope header cannot be read. Every tree that
// LoadPackageResource(nullptr, ...) builds points into it.
const PackageContainer* ProgramPackageContainer();

}  // namespace touch
