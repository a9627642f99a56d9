// Putting a file in place whole, never through what stands where it goes: the
// way the shortcuts are saved into the Start menu and onto the desktop, folders
// that the account's own programs may write. A rename replaces a directory entry
// and never follows it, so the file is made under a fresh name nobody can have
// prepared and then renamed over the entry at its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "system/result.h"

namespace touch {

// Puts a file holding size bytes at data at path, a file in a folder whose final
// path is place (system/link_guard.h; empty: the folder's final path as it is
// now). The bytes go into a new file of a fresh, unpredictable name in that
// folder (CreateFileNoFollow, below place); the folder is opened as itself (no
// link, its final path place), and the new file is renamed, through its own
// handle, to path's name in that very folder, replacing the entry there: a file,
// a file link or a second name of another file, none of them followed. A link to
// a folder standing there, which a rename cannot replace, is deleted as a link
// first. Done when the file stands at path; else the system's reason, and no file
// of this call's making stays.
Result PutFileInPlace(const std::u16string& path, const std::u16string& place, const std::uint8_t* data,
                      std::size_t size);

// Deletes what a PutFileInPlace cut short (the process killed between making the
// file and renaming it) left in folder: files of the fresh names only it makes,
// each as the entry itself below place. Nothing else in folder is touched.
void DeleteUnfinishedFiles(const std::u16string& folder, const std::u16string& place);

}  // namespace touch
