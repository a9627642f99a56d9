// Whole-file reads and writes by UTF-16 path for the install log: the C runtime
// (_wfopen on Windows, a UTF-8 path elsewhere, for the tools and native tests).
#pragma once

#include <string>

namespace touch {

// Reads the whole existing file (shared for reading and writing). False when it
// cannot be opened or fewer bytes than its size come back.
bool ReadWholeFile(const std::u16string& path, std::string& out);
// Creates or replaces the file (shared for reading and writing, normal attributes)
// and writes bytes in one call. False when it cannot be created or written in full.
bool WriteWholeFile(const std::u16string& path, const std::string& bytes);

}  // namespace touch
