#include "system/file_write.h"

#include <algorithm>

namespace touch {

bool WriteWhole(HANDLE file, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const DWORD piece = static_cast<DWORD>(std::min(size, kWritePiece));
    DWORD written = 0;
    if (!::WriteFile(file, data, piece, &written, nullptr)) return false;
    if (written != piece) {
      // The system took fewer bytes without an error: the disk is full.
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    data += piece;
    size -= piece;
  }
  return true;
}

}  // namespace touch
