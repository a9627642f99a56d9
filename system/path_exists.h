// Whether a path names something on disk, as the workers ask it before they make,
// replace or undo something there.
#pragma once

#include <string>

namespace touch {

// Anything of that name: a file or a folder.
bool PathExists(const std::u16string& path);

// A file of that name; a folder does not count.
bool FileExists(const std::u16string& path);

}  // namespace touch
