// The install folder's checks; see folder_check.h.
#include "system/folder_check.h"

#include <windows.h>

#include "core/run_log.h"
#include "system/win_handles.h"

namespace touch {
namespace {

bool IsFolder(const std::u16string& path) {
  const DWORD a = ::GetFileAttributesW(W(path));
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Exists(const std::u16string& path) { return ::GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES; }

// The path less its last component; "C:" stays "C:".
std::u16string Parent(const std::u16string& path) {
  const std::size_t cut = path.rfind(u'\\');
  return cut == std::u16string::npos ? path : path.substr(0, cut);
}

// The folder itself or the nearest one above it that exists; empty when a
// file stands in the way (a file where a folder of the path would be).
std::u16string NearestExisting(const std::u16string& folder, bool& fileInTheWay) {
  fileInTheWay = false;
  std::u16string at = folder;
  while (true) {
    if (IsFolder(at) || at.size() <= 2) return at;
    if (Exists(at)) {
      fileInTheWay = true;
      return {};
    }
    at = Parent(at);
  }
}

// A file made and removed at once (delete on close): the folder takes new files.
bool CanWriteIn(const std::u16string& folder) {
  for (std::uint32_t attempt = 0; attempt < 8; ++attempt) {
    const std::u16string probe =
        folder + u"\\~setup-check-" + Decimal(std::uint64_t{::GetCurrentProcessId()} + attempt) + u".tmp";
    UniqueFile file(::CreateFileW(W(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                  nullptr));
    if (file) return true;
    if (::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

}  // namespace

FolderProblem CheckInstallFolder(const std::u16string& folder) {
  if (folder.size() < 2 || folder[1] != u':') return FolderProblem::NotLocalFixed;
  const std::u16string root = folder.substr(0, 2) + u"\\";
  if (::GetDriveTypeW(W(root)) != DRIVE_FIXED) return FolderProblem::NotLocalFixed;
  bool fileInTheWay = false;
  const std::u16string existing = NearestExisting(folder, fileInTheWay);
  if (fileInTheWay) return FolderProblem::CannotCreate;
  const bool exists = existing == folder;
  if (!CanWriteIn(existing)) return exists ? FolderProblem::NotWritable : FolderProblem::CannotCreate;
  return FolderProblem::None;
}

bool FreeBytesAt(const std::u16string& folder, std::uint64_t& bytes) {
  bool fileInTheWay = false;
  std::u16string existing = NearestExisting(folder, fileInTheWay);
  if (existing.empty()) return false;
  if (existing.size() == 2) existing += u"\\";
  ULARGE_INTEGER available{};
  if (!::GetDiskFreeSpaceExW(W(existing), &available, nullptr, nullptr)) return false;
  bytes = available.QuadPart;
  return true;
}

}  // namespace touch
