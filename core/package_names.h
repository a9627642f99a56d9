// The plain-name rule (core/plain_name.h) over a whole loaded package: the tree's
// names and folder paths and the names the install script gives. LoadPackage
// rejects a package that breaks it; pkgtool names the culprit.
#pragma once

#include <string>

#include "core/install_plan.h"

namespace touch {

// False, with culprit describing the first name found that breaks the rule (for
// example: folder "a\.."), when any of these is not plain: the root name, a file
// name, a folder's last component (each folder's stored path must be its parent's
// path, a backslash and that component), the company and product folder names
// (which may be empty: the level is then left out), the texts of Start-menu and
// desktop shortcuts; or when a desktop menu text is not a plain key name.
bool PackageNamesArePlain(const InstallPlan& plan, std::u16string* culprit = nullptr);

}  // namespace touch
