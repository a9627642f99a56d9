// Full paths as the system resolves them (GetFullPathNameW): what a path names once
// ".." and "." components, repeated backslashes and trailing dots and blanks have
// been dealt with. The checks below are made on those, so that no spelling of a
// path can make it look as if it stayed inside a folder it leaves.
#pragma once

#include <string>

namespace touch {

// GetFullPathNameW of path; false when it fails or the result exceeds 259 characters.
// A drive given as "C:" alone means its root here, as the base folder stores it.
bool FullPathOf(const std::u16string& path, std::u16string& out);

// True when the full path of path lies strictly below the full path of folder.
bool FullPathBelow(const std::u16string& path, const std::u16string& folder);

}  // namespace touch
