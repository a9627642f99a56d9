// Writing files' bytes; see file_write.h.
#include "system/file_write.h"

#include <algorithm>

#include "system/link_guard.h"
#include "system/win_handles.h"

namespace touch {

Result WriteWhole(HANDLE file, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const DWORD piece = static_cast<DWORD>(std::min(size, kWritePiece));
    DWORD written = 0;
    if (!::WriteFile(file, data, piece, &written, nullptr)) return LastError();
    // The system took fewer bytes without an error: the disk is full.
    if (written != piece) return Failed(ERROR_DISK_FULL);
    data += piece;
    size -= piece;
  }
  return Done();
}

namespace {

FileWriteOutcome WriteInto(UniqueFile& out, const std::u16string& path, const std::u16string& place,
                           const FileContents& contents, std::size_t size, DWORD creation) {
  // Never through a link: one found where the file goes is deleted as a link.
  DWORD error = 0;
  out = CreateFileNoFollow(path, place, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, creation,
                           error);
  if (!out) return {FileWrite::NotCreated, error};
  if (size == 0) return {FileWrite::Written, 0};
  if (!contents) return {FileWrite::Partial, 0};
  Result written = Done();
  const bool read = contents.Visit(size, [&](const std::uint8_t* bytes, std::size_t n) {
    written = WriteWhole(out.get(), bytes, n);
    return written.ok;
  });
  // Contents that could not be read once the package was found whole: only the
  // memory to unpack a piece into can have been missing.
  if (!read && written) return {FileWrite::Partial, ERROR_NOT_ENOUGH_MEMORY};
  return {written ? FileWrite::Written : FileWrite::Partial, written.error};
}

}  // namespace

FileWriteOutcome WriteFileBytes(const std::u16string& path, const std::u16string& place,
                                const FileContents& contents, std::size_t size, DWORD creation) {
  UniqueFile out;
  return WriteInto(out, path, place, contents, size, creation);
}

Result WriteWholeOrNothing(const std::u16string& path, const std::u16string& place, const FileContents& contents,
                           std::size_t size, DWORD creation) {
  UniqueFile out;
  const FileWriteOutcome outcome = WriteInto(out, path, place, contents, size, creation);
  // Deleted as the entry itself, below place, as every delete of the workers is.
  if (outcome.state == FileWrite::Partial) {
    out.reset();
    DeleteEntryItself(path, place);
  }
  return Result{outcome.state == FileWrite::Written, outcome.error};
}

}  // namespace touch
