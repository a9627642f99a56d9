// Links met as links (see link_guard.h).
#include "system/link_guard.h"

#include "core/link_decision.h"
#include "core/path_helpers.h"
#include "core/path_scope.h"
#include "core/text16.h"
#include "system/full_path.h"

namespace touch {
namespace {

bool IsDriveRoot(const std::u16string& path) { return path.size() <= 3 && path.size() >= 2 && path[1] == u':'; }

// The entry's own attributes and on-disk name, from its folder's listing (which
// shows a link rather than what it points to). False when nothing is there.
bool FindEntry(const std::u16string& path, WIN32_FIND_DATAW& found) {
  UniqueFind find(FindFirstFileW(W(path), &found));
  return static_cast<bool>(find);
}

}  // namespace

bool FinalPathOfHandle(HANDLE entry, std::u16string& out) {
  wchar_t buffer[MAX_PATH + 8] = {};
  const DWORD n = GetFinalPathNameByHandleW(entry, buffer, MAX_PATH + 8, FILE_NAME_NORMALIZED);
  if (n == 0 || n >= MAX_PATH + 8) return false;
  std::u16string final = U(buffer, n);
  if (final.rfind(u"\\\\?\\UNC\\", 0) == 0) {
    final = u"\\\\" + final.substr(8);
  } else if (final.rfind(u"\\\\?\\", 0) == 0) {
    final = final.substr(4);
  }
  if (!FitsPath(final)) return false;
  out = std::move(final);
  return true;
}

std::u16string HoldingFolderOf(const std::u16string& path) {
  std::u16string folder = CutLastComponent(path);
  if (folder.size() == 2 && folder[1] == u':') folder += u'\\';
  return folder;
}

bool HandleLiesBelow(HANDLE entry, const std::u16string& place) {
  if (place.empty()) return true;
  std::u16string final;
  if (!FinalPathOfHandle(entry, final)) final.clear();
  return FinalPathInPlace(final, place);
}

namespace {

// Whether an open entry whose final path is final is the one at path itself.
bool FinalIsEntryAt(const std::u16string& final, const std::u16string& path, const std::u16string& name) {
  // A final path that is path as written, name and all, has no link on its way:
  // path's folder is then the final folder it names, and is not opened again.
  std::u16string full;
  if (!name.empty() && FullPathOf(path, full) && SamePath(final, full) && SamePath(FileNameOf(final), name))
    return true;
  std::u16string folder;
  if (!FinalPathOf(HoldingFolderOf(path), folder)) return false;
  // The handle was opened on the entry itself: its attributes as listed are not
  // asked again here.
  return IsEntryItself(EntryView{0, name, final, folder});
}

}  // namespace

bool HandleIsEntryAt(HANDLE entry, const std::u16string& path, const std::u16string& name) {
  std::u16string final;
  return FinalPathOfHandle(entry, final) && FinalIsEntryAt(final, path, name);
}

bool FinalPathOf(const std::u16string& path, std::u16string& out) {
  // No access beyond the attributes: this opens files that others hold open too.
  UniqueFile entry(CreateFileW(W(path), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return entry && FinalPathOfHandle(entry.get(), out);
}

bool IsLinkEntry(const std::u16string& path) {
  if (IsDriveRoot(path)) return false;
  WIN32_FIND_DATAW found;
  if (!FindEntry(path, found)) return false;
  // A reparse point is not opened at all: opening follows it.
  if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
  UniqueFile entry(CreateFileW(W(path), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  std::u16string final, folder;
  if (!entry || !FinalPathOfHandle(entry.get(), final) || !FinalPathOf(HoldingFolderOf(path), folder)) return true;
  return !IsEntryItself(EntryView{found.dwFileAttributes, U(found.cFileName), final, folder});
}

std::u16string FirstLinkLevel(const std::u16string& base, const std::u16string& path) {
  if (!IsDriveRoot(base)) {
    const DWORD attributes = GetFileAttributesW(W(base));
    if (attributes == INVALID_FILE_ATTRIBUTES) return {};
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return base;
  }
  if (!LiesBelow(path, base)) return {};
  std::size_t at = base.size();
  while (at < path.size() && path[at] == u'\\') ++at;
  while (at < path.size()) {
    std::size_t end = path.find(u'\\', at);
    if (end == std::u16string::npos) end = path.size();
    const std::u16string level = path.substr(0, end);
    WIN32_FIND_DATAW found;
    if (!FindEntry(level, found)) return {};
    if (IsLinkEntry(level)) return level;
    at = end + 1;
  }
  return {};
}

bool ResolvedPathBelow(const std::u16string& path, const std::u16string& folder) {
  std::u16string finalFolder;
  return FinalPathOf(folder, finalFolder) && ResolvedPathInPlace(path, finalFolder);
}

bool ResolvePath(const std::u16string& path, std::u16string& resolved) {
  std::u16string full;
  if (!FullPathOf(path, full)) return false;
  // The deepest level of path that exists, resolved; the rest as written.
  std::u16string existing = full, rest;
  while (!FinalPathOf(existing, resolved)) {
    if (existing.size() <= 3) return false;  // not even the drive's root opens
    std::u16string up = CutLastComponent(existing);
    if (up.size() >= existing.size()) return false;
    rest = existing.substr(up.size()) + rest;
    // "C:" alone would be the drive's current folder.
    if (up.size() == 2 && up[1] == u':') up += u'\\';
    existing = std::move(up);
  }
  if (!resolved.empty() && resolved.back() == u'\\' && !rest.empty()) resolved.pop_back();
  resolved += rest;
  return FitsPath(resolved);
}

bool ResolvedPathInPlace(const std::u16string& path, const std::u16string& place) {
  std::u16string resolved;
  return !place.empty() && ResolvePath(path, resolved) && LiesBelow(resolved, place);
}

bool DeleteEntryItself(const std::u16string& path, const std::u16string& place) {
  UniqueFile entry(CreateFileW(W(path), DELETE | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!entry) return false;
  // The handle must be the entry at path, not what a link there leads to: Windows
  // opens a link itself here, Wine follows it, and then nothing is deleted. One
  // final path answers both questions.
  std::u16string final;
  if (!FinalPathOfHandle(entry.get(), final) || !FinalIsEntryAt(final, path, FileNameOf(path)) ||
      !FinalPathInPlace(final, place)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(entry.get(), FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

bool RemoveLinkEntry(const std::u16string& path, const std::u16string& place) {
  WIN32_FIND_DATAW found;
  if (!FindEntry(path, found)) return true;
  return DeleteEntryItself(path, place);
}

DWORD LinkCountOf(const std::u16string& path) {
  UniqueFile entry(CreateFileW(W(path), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                               nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!entry || !GetFileInformationByHandle(entry.get(), &info)) return 0;
  return info.nNumberOfLinks;
}

namespace {

// A file this call made new: kept when its handle lies below place, else deleted
// again through that handle (nothing else can have it yet), so that nothing
// outside place stays changed. A handle kept open is opened again on the same
// file with the access asked for: one that holds the right to delete keeps others
// from opening the file (a reader of the install log) unless they share that.
// While the first is open, the second must share deleting; only administrators
// may delete in the product's folders. A handle that is written and closed is
// not opened again: that second open would double what each file of the
// package costs.
UniqueFile KeptBelow(UniqueFile file, const std::u16string& place, DWORD access, DWORD share, DWORD& error,
                     HandleUse use) {
  if (HandleLiesBelow(file.get(), place)) {
    if (use == HandleUse::WriteAndClose || (access & DELETE)) return file;
    UniqueFile again(ReOpenFile(file.get(), access, share | FILE_SHARE_DELETE, 0));
    return again ? std::move(again) : std::move(file);
  }
  FILE_DISPOSITION_INFO disposition{TRUE};
  SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof(disposition));
  error = ERROR_ACCESS_DENIED;
  return UniqueFile();
}

}  // namespace

UniqueFile CreateFileNoFollow(const std::u16string& path, const std::u16string& place, DWORD access, DWORD share,
                              DWORD creation, DWORD& error, HandleUse use) {
  constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  // A new file may have to go again through its own handle.
  const DWORD newAccess = access | DELETE;
  error = 0;
  // Where nothing stands, a new file is made and no link can be followed: the
  // usual case, and one system call as before.
  UniqueFile file(CreateFileW(W(path), newAccess, share, nullptr, CREATE_NEW, kFlags, nullptr));
  if (file) return KeptBelow(std::move(file), place, access, share, error, use);
  error = GetLastError();
  if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || creation == CREATE_NEW) return file;
  const DWORD names = LinkCountOf(path);
  // Something stands there that cannot even be opened to tell what it is (a link
  // whose target is gone, as Wine shows it): not written through.
  if (names == 0) {
    error = ERROR_ACCESS_DENIED;
    return file;
  }
  if (IsLinkEntry(path) || names > 1) {
    if (!RemoveLinkEntry(path, place)) {
      error = GetLastError();
      return file;
    }
    file.reset(CreateFileW(W(path), newAccess, share, nullptr, CREATE_NEW, kFlags, nullptr));
    if (!file) {
      error = GetLastError();
      return file;
    }
    return KeptBelow(std::move(file), place, access, share, error, use);
  }
  // A file of its own: opened as it is, and emptied only once this handle is
  // known to be that file, below place.
  file.reset(CreateFileW(W(path), access, share, nullptr, OPEN_EXISTING, kFlags, nullptr));
  if (!file) {
    error = GetLastError();
    return file;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
      info.nNumberOfLinks != 1 || !HandleLiesBelow(file.get(), place)) {
    error = ERROR_ACCESS_DENIED;
    return UniqueFile();
  }
  if (!SetEndOfFile(file.get())) {
    error = GetLastError();
    return UniqueFile();
  }
  return file;
}

}  // namespace touch
