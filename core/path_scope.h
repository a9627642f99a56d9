// Whether one full path lies below a folder, the test the workers make before they
// write or delete anything and the removal makes before it undoes a log record.
// Both paths must be full paths in the same form (as GetFullPathNameW gives them).
#pragma once

#include <string_view>

namespace touch {

// True when path is folder, a backslash and at least one more character; a
// trailing backslash of folder is not counted, so the drive root "C:\" (or "C:")
// holds every path on C:. ASCII letters are compared without case; any other
// difference makes the path lie elsewhere, which only ever refuses too much.
bool LiesBelow(std::u16string_view path, std::u16string_view folder);

// Path equal to folder (same rule for letters and a trailing backslash).
bool SameFolderPath(std::u16string_view a, std::u16string_view b);

}  // namespace touch
