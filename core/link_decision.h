// Whether an entry on disk is a link, and whether an opened entry lies in its
// place, decided from what the system tells of it: the attributes its folder's
// listing shows and the final paths (GetFinalPathNameByHandleW) of the entry and
// of its folder. The system side (system/link_guard.h) reads these; the decision
// is portable so that it can be tested with made-up entries, the junctions and
// symbolic links of Windows among them (Wine shows a Unix link by its final path
// only, never as a reparse point).
#pragma once

#include <cstdint>
#include <string_view>

namespace touch {

// FILE_ATTRIBUTE_REPARSE_POINT: a junction, a symbolic link, or another kind of
// reparse point, none of which is the folder or file it stands for.
inline constexpr std::uint32_t kReparsePointAttribute = 0x400u;

// What the link checks know of an entry. A final path that could not be read is
// empty.
struct EntryView {
  std::uint32_t attributes = 0;      // as the folder's listing shows the entry
  std::u16string_view name;          // the entry's name on disk
  std::u16string_view finalPath;     // the entry's own, links followed
  std::u16string_view folderFinal;   // its folder's ("C:\" for a drive's root)
};

// True when the entry is the one its folder holds under that name: not a reparse
// point, and its final path is its folder's final path followed by its name
// (letters compared without case). An entry whose paths cannot be read is not
// known to be itself.
bool IsEntryItself(const EntryView& entry);

// True when finalPath lies strictly below place, both final paths; an empty place
// asks nothing, an empty finalPath is nowhere.
bool FinalPathInPlace(std::u16string_view finalPath, std::u16string_view place);

}  // namespace touch
