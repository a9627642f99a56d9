// The check before an installation changes anything: no level of the places it
// writes into or deletes from is a link. A user who may write the base folder
// (C:\Users\Public, or the root of a second drive) can make the company, product
// or a package folder a junction to another program's folder or to the system
// folder beforehand; followed, the elevated installation would write there, give
// it the product's DACL, and a later removal would delete from it. The same holds
// for the company's and product's Start-menu folders and the company's folder in
// the shared documents, which the installation and the removal take away.
#pragma once

#include <string>

#include "install/install_run.h"

namespace touch {

// The first existing level below the base folder (the base itself included), the
// Start-menu programs folder or the shared documents folder that is a link;
// empty when there is none. A link where a package file goes is not counted: the
// file phase deletes it as a link.
std::u16string FirstLinkedPlace(const InstallRun& run);

// Refuses the installation when FirstLinkedPlace finds a link: the run log says
// where, the window shows the file error box with that path, and the run flag is
// cleared. True when it refused.
bool RefuseLinkedPlaces(InstallRun& run);

}  // namespace touch
