// The installation's folders: target\company\product becomes the extraction root,
// each folder of the package tree is made below it, and the install log starts on
// disk there.
#pragma once

#include "install/install_run.h"

namespace touch {

// Notes the pending log before the first change, creates the missing levels of the
// base folder (each recorded), the company folder, the extraction root and the
// tree's folders, opens the journal and protects the product folder.
void PrepareInstallFolders(InstallRun& run);

}  // namespace touch
