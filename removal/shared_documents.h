// The company's folder in the shared documents of all users. The product's
// programs keep there what they share between the machine's users; the installer
// never records it file by file, since the programs write it, not the installer.
// A removal therefore deletes it as a whole, and so does an installation that is
// kept: the version just installed starts without what an earlier one left there,
// whether or not that earlier installation's log was found and undone.
#pragma once

#include <string_view>

namespace touch {

// Deletes <shared documents>\<company> with everything in it. Only for a plain
// company name: an empty one would name the shared documents folder itself, and
// the clean-up deletes a whole tree. The folder is not created when it is absent.
void DeleteSharedCompanyFolder(std::u16string_view company);

}  // namespace touch
