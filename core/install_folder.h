// The name of the product's own folder below the company folder. The install
// script usually names it (ProductFolder); a script that leaves it empty installs
// into a folder named after the package's root instead, so that the files, the
// log and the second Start-menu level still go to a folder that is the product's
// own. Everything that shows or builds that folder asks here.
#pragma once

#include <string>
#include <string_view>

#include "core/install_plan.h"

namespace touch {

// The product folder name, or the tree's root name when it is empty; empty when
// both are (or when there is no tree to take a root name from).
std::u16string_view InstallFolderName(const InstallPlan& plan);

// The product folder itself, where the files, the log and the uninstaller go: the
// target when it names that folder (a folder given on the command line), else
// target\company\product folder below the target as a base folder. False, and out
// unchanged, when it would exceed 259 characters.
bool ProductFolderPath(std::u16string_view target, bool targetIsProductFolder, const InstallPlan& plan,
                       std::u16string& out);

}  // namespace touch
