// Walking the entries of one folder (Windows only): the find loop that every
// listing of a folder shares.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "core/text16.h"
#include "system/win_handles.h"

namespace touch {

// Calls visit(entry, full path) for each entry of folder whose name matches
// pattern (a name with wildcards, "*" for all) and whose full path fits. True
// when the folder was read: entries were found, or none matched.
template <typename Visit>
bool ForEachEntry(const std::u16string& folder, std::u16string_view pattern, Visit visit) {
  std::u16string query;
  if (!JoinPath(query, {folder, pattern})) return false;
  WIN32_FIND_DATAW entry;
  UniqueFind find(FindFirstFileW(W(query), &entry));
  if (!find) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    std::u16string path;
    if (JoinPath(path, {folder, U(entry.cFileName)})) visit(entry, path);
  } while (FindNextFileW(find.get(), &entry));
  return true;
}

}  // namespace touch
