// The access rule of the folders setup.exe makes for the product: only SYSTEM and
// the administrators may change what lies there, every user may read and run it.
// The elevated installer, the service running as LocalSystem and a later removal
// all trust the files and the uninstall.log in the product folder, so nothing the
// user's programs can write may stand there, whatever the base folder allows.
#pragma once

#include <string>

#include "system/win_handles.h"

namespace touch {

// Gives the folder an explicit, protected DACL: full control for SYSTEM and for the
// Administrators group, read and execute for Users, each inherited by every folder
// and file below; nothing is inherited from the folder above. The owner becomes the
// Administrators group where the system allows it (a folder an ordinary user made
// would otherwise keep an owner who may rewrite its DACL). True when the DACL was set.
bool ProtectInstallFolder(const std::u16string& folder);

// Takes over a company or product folder that was found rather than made, and that
// others could change (or whose owner is no administrator): the folder and every
// folder and file below it get the Administrators group as owner and the protected
// DACL above. Links below are not entered, and one at folder itself is refused
// (false, nothing changed). The folder's own descriptor goes first, so that nobody
// but the administrators can add anything while the rest is done. True when the
// folder's own owner and DACL were set.
bool TakeOverFolder(const std::u16string& folder);

// The security descriptor ProtectInstallFolder applies (the owner and the protected
// DACL above), for a reader that wants to check it; empty when it cannot be built.
UniqueLocal InstallFolderSecurity();

}  // namespace touch
