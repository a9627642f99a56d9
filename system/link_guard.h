// The elevated programs meet the folders and files they write or delete as they
// are on disk, never through a link. Any user can make a junction (mklink /J) or,
// with the right to, a symbolic link or a hard link in a folder they may write:
// followed, it would send the elevated writes and deletes to a folder or file of
// the link maker's choice (the system folder, win.ini).
//
// A link shows itself as a reparse point (FILE_ATTRIBUTE_REPARSE_POINT), or, where
// the system resolves links silently (Wine follows Unix links), as an entry whose
// final path (GetFinalPathNameByHandleW) is not its folder's final path and its own
// name. Both are tested.
#pragma once

#include <windows.h>

#include <string>

#include "system/win_handles.h"

namespace touch {

// GetFinalPathNameByHandleW of an open handle, as FinalPathOf gives it.
bool FinalPathOfHandle(HANDLE entry, std::u16string& out);

// The folder that holds the entry at path, as a path that opens it: "C:\" for
// "C:\x.log" (a bare "C:" names the drive's current folder, or the volume).
std::u16string HoldingFolderOf(const std::u16string& path);

// True when the open entry's final path lies strictly below place, a folder's
// final path as FinalPathOf gives it. This is the "lies below" check of the
// elevated writes and deletes, made on the handle that then writes or deletes: a
// link anywhere on the way, also one put there after any earlier check, leads
// the handle elsewhere and fails it. An empty place asks nothing.
bool HandleLiesBelow(HANDLE entry, const std::u16string& place);

// True when the open entry is the one at path itself: its final path is the
// final path of path's folder followed by name (the entry's name on disk). A
// final path that is path's full path itself needs no look at the folder.
bool HandleIsEntryAt(HANDLE entry, const std::u16string& path, const std::u16string& name);

// GetFinalPathNameByHandleW of the entry at path (links followed), as a plain
// drive path ("C:\..."; a share comes back as "\\server\share\..."). False when it
// cannot be opened or the result exceeds 259 characters.
bool FinalPathOf(const std::u16string& path, std::u16string& out);

// True when an entry exists at path and is a link, or exists but cannot be opened
// to tell (a link whose target is gone, under Wine): a folder or file that is not
// known to be itself is not trusted. A drive root is never a link.
bool IsLinkEntry(const std::u16string& path);

// The first level from base down to path (full paths, path at or below base) that
// exists and is a link; empty when there is none. base itself counts when it is a
// reparse point. Levels that do not exist end the walk: nothing below them does.
std::u16string FirstLinkLevel(const std::u16string& base, const std::u16string& path);

// path as the file system resolves it: the final path of its deepest existing
// level followed by the rest of path as written (at most 259 characters); false
// when not even its drive's root opens.
bool ResolvePath(const std::u16string& path, std::u16string& resolved);
// True when path, resolved as the file system resolves it, lies strictly below
// folder resolved the same way: the final path of folder, and the final path of
// path's deepest existing level followed by the rest of path as written. False
// when folder does not exist or either cannot be resolved.
bool ResolvedPathBelow(const std::u16string& path, const std::u16string& folder);
// The same below a final path taken earlier (a place, see HandleLiesBelow), which
// is not resolved again; false for an empty place.
bool ResolvedPathInPlace(const std::u16string& path, const std::u16string& place);

// Deletes the entry at path itself, through a handle opened without following a
// link (FILE_FLAG_OPEN_REPARSE_POINT) whose final path is checked to be path and
// to lie below place (see HandleLiesBelow): a file, an empty folder, or a link as
// a link. Where the system follows the link all the same (Wine), or the entry is
// not below place, nothing is deleted: false with ERROR_ACCESS_DENIED.
bool DeleteEntryItself(const std::u16string& path, const std::u16string& place);

// Deletes the link at path itself (a file link, a hard link's name, a junction or
// a link to a folder), never what it points to, when it lies below place. True
// when it went.
bool RemoveLinkEntry(const std::u16string& path, const std::u16string& place);

// The number of names the file at path has (1 for a file of its own); 0 when it
// cannot be opened.
DWORD LinkCountOf(const std::u16string& path);

// Opens a file to write it, never through a link and only below place (a
// folder's final path, see HandleLiesBelow): a new file where nothing stands;
// with CREATE_ALWAYS, over an existing file that is no link and has no other
// name, emptied only once its handle has passed the checks; a link (or a second
// name of another file) found there is deleted as a link first and a new file
// takes its place. A new file whose handle is not below place (a link on the way)
// is deleted again through that handle. creation is CREATE_NEW or CREATE_ALWAYS.
// On failure, error holds the system's code (ERROR_ACCESS_DENIED for a place
// that is not below place).
// A new file is made with the right to delete it besides access. A handle that
// is written and closed keeps that right; one that stays open while others read
// the file (the install log) is opened once more with access alone, since the
// right to delete keeps out every reader that does not share deleting.
enum class HandleUse { WriteAndClose, KeepOpen };
UniqueFile CreateFileNoFollow(const std::u16string& path, const std::u16string& place, DWORD access, DWORD share,
                              DWORD creation, DWORD& error, HandleUse use = HandleUse::WriteAndClose);

}  // namespace touch
