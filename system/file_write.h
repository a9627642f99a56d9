// Writing a file's bytes in one call of ours and several of the system's.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace touch {

// The most that one WriteFile call hands to the system. The contents written by the
// workers usually lie in the mapped package resource; one write of ten megabytes
// straight from such a mapping makes the kernel under Wine copy it page by page at
// a fraction of memory speed (and differently from run to run), while pieces of a
// megabyte go at full speed every time.
constexpr std::size_t kWritePiece = std::size_t(1) << 20;

// Writes size bytes at data to file, piece by piece. Returns whether every byte was
// written; on failure GetLastError() tells why (ERROR_DISK_FULL for a short write).
bool WriteWhole(HANDLE file, const std::uint8_t* data, std::size_t size);

}  // namespace touch
