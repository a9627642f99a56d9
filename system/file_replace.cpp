// Files put in place by a rename; see file_replace.h.
#include "system/file_replace.h"

#include <windows.h>
#include <objbase.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "core/path_helpers.h"
#include "core/text16.h"
#include "system/file_write.h"
#include "system/folder_entries.h"
#include "system/link_guard.h"
#include "system/win_handles.h"

namespace touch {
namespace {

// A fresh name: "~", 16 hexadecimal digits from the random bits of a new GUID,
// then ".tmp".
constexpr char16_t kFreshDigits[] = u"0123456789abcdef";
constexpr std::size_t kFreshDigitCount = 16;
constexpr std::u16string_view kFreshEnd = u".tmp";

bool FreshName(std::u16string& out) {
  GUID guid{};
  if (FAILED(::CoCreateGuid(&guid))) return false;
  const std::uint32_t parts[] = {guid.Data1, (std::uint32_t(guid.Data4[2]) << 24) | (std::uint32_t(guid.Data4[3]) << 16) |
                                                 (std::uint32_t(guid.Data4[4]) << 8) | guid.Data4[5]};
  out = u"~";
  for (std::uint32_t part : parts)
    for (int shift = 28; shift >= 0; shift -= 4) out += kFreshDigits[(part >> shift) & 0xfu];
  out += kFreshEnd;
  return true;
}

// Whether name has the form FreshName gives.
bool IsFreshName(std::u16string_view name) {
  if (name.size() != 1 + kFreshDigitCount + kFreshEnd.size() || name[0] != u'~' ||
      name.substr(1 + kFreshDigitCount) != kFreshEnd)
    return false;
  const std::u16string_view digits(kFreshDigits);
  for (char16_t c : name.substr(1, kFreshDigitCount))
    if (digits.find(c) == std::u16string_view::npos) return false;
  return true;
}

// The folder itself, opened without following a link, when its final path is
// place.
UniqueFile OpenFolderAt(const std::u16string& folder, const std::u16string& place) {
  UniqueFile handle(CreateFileW(W(folder), FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  std::u16string final;
  if (!handle || !GetFileInformationByHandle(handle.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
      !FinalPathOfHandle(handle.get(), final) || !SamePath(final, place)) {
    return UniqueFile();
  }
  return handle;
}

// Renames the open file to name in the open folder, replacing the entry there: the
// name is taken in that folder object itself, never looked up through a path.
// The system's own call (NtSetInformationFile, FileRenameInformation) takes a
// folder handle on every system; SetFileInformationByHandle does not under Wine.
Result RenameInto(HANDLE file, HANDLE folder, const std::u16string& name) {
  struct IoStatus {
    LONG_PTR status;
    ULONG_PTR information;
  };
  using SetInformation = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
  using StatusToError = ULONG(WINAPI*)(LONG);
  constexpr int kFileRenameInformation = 10;
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const auto set = reinterpret_cast<SetInformation>(
      reinterpret_cast<void*>(ntdll ? GetProcAddress(ntdll, "NtSetInformationFile") : nullptr));
  const auto toError = reinterpret_cast<StatusToError>(
      reinterpret_cast<void*>(ntdll ? GetProcAddress(ntdll, "RtlNtStatusToDosError") : nullptr));
  if (!set || !toError) return Failed(ERROR_PROC_NOT_FOUND);
  std::vector<std::uint8_t> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(char16_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = folder;
  info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(char16_t));
  std::memcpy(info->FileName, name.data(), name.size() * sizeof(char16_t));
  IoStatus status{};
  const LONG result = set(file, &status, info, static_cast<ULONG>(buffer.size()), kFileRenameInformation);
  return result >= 0 ? Done() : Failed(toError(result));
}

void DeleteThrough(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition));
}

}  // namespace

Result PutFileInPlace(const std::u16string& path, const std::u16string& place, const std::uint8_t* data,
                      std::size_t size) {
  if (!FitsPath(path)) return Failed(ERROR_FILENAME_EXCED_RANGE);
  const std::u16string folder = HoldingFolderOf(path);
  const std::u16string name = FileNameOf(path);
  if (name.empty()) return Failed(ERROR_INVALID_NAME);
  std::u16string folderPlace = place;
  if (folderPlace.empty() && !FinalPathOf(folder, folderPlace)) return LastError();
  std::u16string fresh, freshPath;
  if (!FreshName(fresh)) return Failed(ERROR_GEN_FAILURE);
  if (!JoinPath(freshPath, {folder, fresh})) return Failed(ERROR_FILENAME_EXCED_RANGE);
  DWORD error = 0;
  UniqueFile file = CreateFileNoFollow(freshPath, folderPlace, GENERIC_WRITE | DELETE, 0, CREATE_NEW, error);
  if (!file) return Failed(error);
  const Result written = WriteWhole(file.get(), data, size);
  if (!written) {
    DeleteThrough(file.get());
    return written;
  }
  UniqueFile holder = OpenFolderAt(folder, folderPlace);
  if (!holder) {
    DeleteThrough(file.get());
    return Failed(ERROR_ACCESS_DENIED);
  }
  // A rename cannot replace a folder; a link to one goes as a link. Where the
  // system follows it all the same (Wine) it stays, and the rename below fails.
  if (IsLinkEntry(path)) RemoveLinkEntry(path, folderPlace);
  if (const Result renamed = RenameInto(file.get(), holder.get(), name); !renamed) {
    DeleteThrough(file.get());
    return renamed;
  }
  if (!HandleIsEntryAt(file.get(), path, name) || !HandleLiesBelow(file.get(), folderPlace)) {
    DeleteThrough(file.get());
    return Failed(ERROR_ACCESS_DENIED);
  }
  return Done();
}

void DeleteUnfinishedFiles(const std::u16string& folder, const std::u16string& place) {
  ForEachEntry(folder, u"~*.tmp", [&place](const WIN32_FIND_DATAW& entry, const std::u16string& path) {
    if (!(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
        IsFreshName(U(entry.cFileName)))
      DeleteEntryItself(path, place);
  });
}

}  // namespace touch
