// Whether a folder can take the installation, checked when it is chosen rather
// than when the first file fails to be written: it lies on a local fixed drive,
// and it either exists and can be written to, or can be created (the nearest
// folder above it that exists can be written to). Also the space free on that
// drive. The checks leave nothing behind: what they create to try, they remove.
#pragma once

#include <cstdint>
#include <string>

namespace touch {

enum class FolderProblem : std::uint8_t { None, NotLocalFixed, CannotCreate, NotWritable };

// folder: an absolute local path in its normal form (core/local_folder.h).
FolderProblem CheckInstallFolder(const std::u16string& folder);

// The bytes free to the caller on the drive of folder (which need not exist
// yet); false when the drive cannot be asked.
bool FreeBytesAt(const std::u16string& folder, std::uint64_t& bytes);

}  // namespace touch
