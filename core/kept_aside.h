// Where a file that was there before an installation waits while the package's
// file of that name takes its place: beside it, its name followed by "~kept". The
// rollback (or the removal of a run that never ended) puts it back once the
// package's file is gone; an installation that completes deletes it, as it would
// have overwritten the file. The name follows from the file's own, so the install
// log needs no record of its own for it.
#pragma once

#include <string>
#include <string_view>

#include "core/text16.h"

namespace touch {

inline constexpr std::u16string_view kKeptAsideSuffix = u"~kept";

// path + "~kept"; false, with out unchanged, when that exceeds 259 characters.
inline bool KeptAsidePath(std::u16string_view path, std::u16string& out) {
  if (!FitsPath(path) || path.size() + kKeptAsideSuffix.size() > kMaxPathChars) return false;
  out.assign(path);
  out.append(kKeptAsideSuffix);
  return true;
}

}  // namespace touch
