// Writing a file's bytes in one call of ours and several of the system's, and
// making a file with given contents: kept partly written, or whole or not at all.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/file_contents.h"
#include "system/result.h"

namespace touch {

// The most that one WriteFile call hands to the system. The contents written by the
// workers usually lie in the mapped package resource; one write of ten megabytes
// straight from such a mapping makes the kernel under Wine copy it page by page at
// a fraction of memory speed (and differently from run to run), while pieces of a
// megabyte go at full speed every time.
constexpr std::size_t kWritePiece = std::size_t(1) << 20;

// Writes size bytes at data to file, piece by piece: done when every byte was
// written, else the system's reason (ERROR_DISK_FULL for a short write).
Result WriteWhole(HANDLE file, const std::uint8_t* data, std::size_t size);

// How far making a file went.
enum class FileWrite { NotCreated, Partial, Written };
struct FileWriteOutcome {
  FileWrite state = FileWrite::NotCreated;
  DWORD error = 0;  // the system's code when it is not Written (0 when it gave none)
};

// Creates the file, never through a link and only below place, a folder's final
// path (CreateFileNoFollow: creation CREATE_ALWAYS replaces one that is there,
// CREATE_NEW makes only a new one), and writes the first size bytes of contents
// into it, slice by slice as they are read (a compressed package's pieces are
// unpacked as they are reached). A file that could not be filled, also for want
// of contents, stays Partial: it exists, damaged.
FileWriteOutcome WriteFileBytes(const std::u16string& path, const std::u16string& place,
                                const FileContents& contents, std::size_t size, DWORD creation);

// The same, except that a file it made but could not fill is deleted again at once:
// it leaves a whole file or none of its making.
Result WriteWholeOrNothing(const std::u16string& path, const std::u16string& place, const FileContents& contents,
                           std::size_t size, DWORD creation);

// Both for bytes in one run of memory (null only for size 0).
inline FileWriteOutcome WriteFileBytes(const std::u16string& path, const std::u16string& place,
                                       const std::uint8_t* data, std::size_t size, DWORD creation) {
  return WriteFileBytes(path, place, FileContents::Borrow(data), size, creation);
}
inline Result WriteWholeOrNothing(const std::u16string& path, const std::u16string& place, const std::uint8_t* data,
                                  std::size_t size, DWORD creation) {
  return WriteWholeOrNothing(path, place, FileContents::Borrow(data), size, creation);
}

}  // namespace touch
