// Folder operations on Win32 file functions and UTF-16 paths.
#include "system/folder_ops.h"

#include "core/disk_path.h"
#include "core/text16.h"
#include "system/folder_entries.h"
#include "system/full_path.h"
#include "system/link_guard.h"
#include "system/path_exists.h"
#include "system/win_handles.h"

namespace touch {

namespace {

// An entry of that exact name (folder or file) counts as present: a file standing
// where a folder belongs blocks it, and the files below it then fail to write.
// False when the folder made lies elsewhere than below place, and went again.
bool CreateIfAbsent(const std::u16string& path, const std::u16string& place) {
  WIN32_FIND_DATAW found;
  UniqueFind find(FindFirstFileW(W(path), &found));
  if (find) return true;
  // A failure surfaces later, when a file below cannot be created.
  if (!CreateDirectoryW(W(path), nullptr) || place.empty()) return true;
  UniqueFile made(CreateFileW(W(path), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!made || HandleLiesBelow(made.get(), place)) return true;
  FILE_DISPOSITION_INFO disposition{TRUE};
  SetFileInformationByHandle(made.get(), FileDispositionInfo, &disposition, sizeof(disposition));
  return false;
}

void CreateDirFolders(const PackageTree& tree, const PackageDir& dir, const std::u16string& place) {
  std::u16string path;
  // Too long for a path, or not below the root once the system has read it: this
  // folder and everything below it are skipped.
  if (!DiskPathOf(tree, dir, path) || !FullPathBelow(path, tree.extractionRoot)) return;
  if (!CreateIfAbsent(path, place)) return;
  for (const auto& sub : dir.subDirs) CreateDirFolders(tree, *sub, place);
}

// Entries a walk below a folder must not enter: ".", "..", every other name that
// begins with a dot, and links (a junction's target lies outside the tree).
bool IsEnterableFolder(const WIN32_FIND_DATAW& entry) {
  return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && entry.cFileName[0] != L'.' &&
         !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Deletes what lies in folder, every entry through a handle checked to lie below
// place (the tree's final path), then folder itself.
bool DeleteTreeBelow(const std::u16string& folder, const std::u16string& place) {
  if (IsLinkEntry(folder)) return RemoveLinkEntry(folder, place);
  ForEachEntry(folder, u"*.*", [&place](const WIN32_FIND_DATAW& entry, const std::u16string& path) {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      // A file that cannot be deleted (read-only, in use) stays, and so does its
      // folder; a file link goes as a link.
      DeleteEntryItself(path, place);
    } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      // Removing the link itself leaves the folder it points to untouched.
      if (entry.cFileName[0] != L'.') RemoveLinkEntry(path, place);
    } else if (IsEnterableFolder(entry)) {
      DeleteTreeBelow(path, place);
    }
  });
  return RemoveDirectoryW(W(folder)) != FALSE;
}

}  // namespace

void CreateFolderIfAbsent(const std::u16string& path) {
  if (!PathExists(path)) CreateDirectoryW(W(path), nullptr);
}

void CreateTreeFolders(const PackageTree& tree, const std::u16string& place) {
  if (!FitsPath(tree.extractionRoot)) return;
  CreateIfAbsent(tree.extractionRoot, {});
  for (const auto& dir : tree.rootDirs) CreateDirFolders(tree, *dir, place);
}

namespace {

using DeletedFile = std::function<bool(const std::u16string&)>;

// One pass of RemoveEmptyFolders; holdsMore is set when the tree holds anything
// but folders it may remove and files deleted names (a file, a link, a folder it
// does not enter).
bool RemoveEmptyFoldersOnce(const std::u16string& folder, const DeletedFile& deleted, bool& holdsMore) {
  ForEachEntry(folder, u"*.*", [&](const WIN32_FIND_DATAW& entry, const std::u16string& path) {
    const std::u16string_view name = U(entry.cFileName);
    if (name == u"." || name == u"..") return;
    if (IsEnterableFolder(entry)) {
      // Asked again on the entry itself: the listing may be older than a link
      // put in the folder's place since.
      if (IsLinkEntry(path))
        holdsMore = true;
      else
        RemoveEmptyFoldersOnce(path, deleted, holdsMore);
    } else if (!holdsMore) {
      // A plain file the caller deleted a moment ago is only waiting to go.
      const bool plainFile = !(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
      holdsMore = !(plainFile && deleted && deleted(path));
    }
  });
  return RemoveDirectoryW(W(folder)) != FALSE;
}

// How often, and how far apart, a tree that would not go is tried again: a file
// deleted a moment ago goes only when the program that still had it open lets go,
// and a program that was just stopped may still hold its folder; both pass within
// moments.
constexpr int kEmptyTreeTries = 20;
constexpr DWORD kEmptyTreeRetryMs = 100;

}  // namespace

bool RemoveEmptyFolders(const std::u16string& folder, const DeletedFile& deleted) {
  // A link is never entered, whoever made it; what it points to is not ours.
  if (!FitsPath(folder) || IsLinkEntry(folder)) return false;
  for (int attempt = 1;; ++attempt) {
    bool holdsMore = false;
    if (RemoveEmptyFoldersOnce(folder, deleted, holdsMore)) return true;
    if (holdsMore || attempt == kEmptyTreeTries || !PathExists(folder)) return false;
    Sleep(kEmptyTreeRetryMs);
  }
}

bool DeleteFolderTree(const std::u16string& folder) {
  if (!FitsPath(folder)) return false;
  // The folder itself may be a link that a user put where the product's folder
  // goes: the link goes, what it points to stays.
  if (IsLinkEntry(folder)) return RemoveLinkEntry(folder, std::u16string());
  std::u16string place;
  if (!FinalPathOf(folder, place)) return false;
  return DeleteTreeBelow(folder, place);
}

}  // namespace touch
