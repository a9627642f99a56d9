// The package resource of a running module (Windows only): RES_DATA 199, read
// with the same LoadPackage as every other copy of the package.
#pragma once

#include <windows.h>

#include "core/install_plan.h"

namespace touch {

inline constexpr WORD kPackageResourceId = 199;

// Sets ProgramPath() to the full path of the running program.
void SetProgramPathFromModule();

// Finds RES_DATA 199 in module (null: the program itself), locks it and runs
// LoadPackage. A module without the resource is treated like a rejected package:
// the plan is reset and holds no tree. Returns LoadPackage's result.
// The tree points into the resource, which stays mapped as long as the module is
// loaded: for the program's own module, the life of the process. A reload (the
// language switch) therefore reads the same mapped bytes again and copies none.
bool LoadPackageResource(HMODULE module, InstallPlan& plan, bool* scriptComplete = nullptr);

}  // namespace touch
