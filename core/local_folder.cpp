// Normal form of an absolute local folder.
#include "core/local_folder.h"

#include <vector>

#include "core/plain_name.h"
#include "core/run_log.h"
#include "core/text16.h"

namespace touch {

namespace {

// Returns false so that a caller can set the reason and give up in one return statement.
bool Refuse(std::u16string* why, std::u16string reason) {
  if (why) *why = std::move(reason);
  return false;
}

std::u16string TooLongReason(std::size_t length) {
  return u"it is " + Decimal(length) + u" characters long; at most " + Decimal(kMaxPathChars) + u" fit";
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Why a path that does not start with a drive, a colon and a backslash is no
// absolute local folder.
std::u16string NotAbsoluteReason(std::u16string_view path) {
  // This test comes first because the drive letter test below reads path[0] without a size check.
  if (path.empty()) return u"it is empty";
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    if (path.size() >= 3 && (path[2] == u'?' || path[2] == u'.')) return u"it is a device path";
    return u"it names a network share, not a local drive";
  }
  if (path.size() >= 3 && path[0] == u'\\' && path[1] == u'?' && path[2] == u'?') return u"it is a device path";
  const bool letter = (path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z');
  // Both "C:x" and a bare "C:" end here: without a separator after the colon, Windows takes the
  // path from that drive's current folder.
  if (letter && path.size() >= 2 && path[1] == u':') return u"it is relative to the current folder of a drive";
  return u"it is not an absolute path on a local drive";
}

}  // namespace

// Splits the path into components, resolves the dots on a stack of views and joins what is left.
// For example "c:/a/./b/../d\" leaves the parts a and d and gives "c:\a\d"; the drive letter keeps
// its case.
bool NormalLocalFolder(std::u16string_view path, std::u16string& out, std::u16string* why) {
  const auto separator = IsSeparator;
  const bool drive = path.size() >= 3 && ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
                     path[1] == u':' && separator(path[2]);
  if (!drive) return Refuse(why, NotAbsoluteReason(path));
  std::vector<std::u16string_view> parts;
  std::size_t at = 3;
  // The bound is inclusive so that a trailing separator simply yields one more empty part. For
  // "C:\a\" the part a ends at 4, at becomes 5, which is the size, the empty part is skipped, and
  // at 6 ends the loop.
  while (at <= path.size()) {
    std::size_t end = at;
    while (end < path.size() && !separator(path[end])) ++end;
    const std::u16string_view part = path.substr(at, end - at);
    if (part == u"..") {
      // The component taken away was checked when it was pushed, so a bad name is refused even if
      // a later ".." would have removed it.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      // A folder that exists has none of the characters Windows refuses in a name.
      if (part.size() > kMaxPathChars) return Refuse(why, TooLongReason(path.size()));
      if (!IsPlainName(part))
        return Refuse(why, u"the folder name \"" + std::u16string(part) +
                               u"\" is no plain name (a trailing dot or blank, a device name, a stream or a "
                               u"control character)");
      if (part.find_first_of(u"<>\"|?*") != std::u16string_view::npos)
        return Refuse(why, u"the folder name \"" + std::u16string(part) + u"\" holds one of < > \" | ? *");
      // Nor a %: the service's image path is stored as REG_EXPAND_SZ, where the
      // system would read %NAME% as a variable.
      if (part.find(u'%') != std::u16string_view::npos)
        return Refuse(why, u"the folder name \"" + std::u16string(part) +
                               u"\" holds a %, which the system would read as a variable");
      // The parts are views into path and nothing is copied until the join below. out is written
      // only after their last use, so it may be the very string that path views.
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::u16string normal;
  normal.push_back(path[0]);
  normal.push_back(u':');
  for (std::u16string_view part : parts) {
    normal.push_back(u'\\');
    normal.append(part);
  }
  // The length is measured on the normal form, so a longer path passes when dots and doubled
  // separators shrink it enough.
  if (!FitsPath(normal)) return Refuse(why, TooLongReason(normal.size()));
  out = std::move(normal);
  return true;
}

bool NormalProductFolder(std::u16string_view path, std::u16string& out, std::u16string* why) {
  // A local string takes the result first, so that out stays unchanged when a drive's root is
  // refused below.
  std::u16string normal;
  if (!NormalLocalFolder(path, normal, why)) return false;
  // Two characters can only be the drive letter and its colon. "C:\" comes here, and so does
  // "C:\a\..".
  if (normal.size() == 2) return Refuse(why, u"it is a drive's root, which holds more than the product");
  out = std::move(normal);
  return true;
}

}  // namespace touch
