// The version strings a program file carries in its version resource: the product
// version of the installed main program becomes the uninstall entry's
// DisplayVersion, and setup.exe names its own version in the run log.
#pragma once

#include <string>

namespace touch {

// The "ProductVersion" string of the file's version resource, in the first
// language the resource lists. False when the file has no version resource or no
// such string (out is then left alone).
bool ReadProductVersion(const std::u16string& file, std::u16string& out);

}  // namespace touch
