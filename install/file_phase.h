// The package's files, each recorded as soon as it exists. Someone watching sees
// each file's name for a moment, one after the other; an unattended run makes
// files ahead of their turn on a second thread, which nearly halves the time of
// many small files under the system's per-file cost. Either way the disk and the
// log end up as a run of one file after the other leaves them.
#pragma once

#include <cstddef>

#include "install/install_run.h"

namespace touch {

// How many package files an unattended run makes ahead of their turn at most: their
// records are on disk before any of them exists.
inline constexpr std::size_t kFilesAhead = 256;

// A file that cannot be written fails the installation (error box, then the
// rollback); the files after it are not touched.
void WritePackageFiles(InstallRun& run);

}  // namespace touch
