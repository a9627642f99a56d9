// Normal form of an absolute local folder.
#include "core/local_folder.h"

#include <vector>

#include "core/plain_name.h"
#include "core/text16.h"

namespace touch {

bool NormalLocalFolder(std::u16string_view path, std::u16string& out) {
  auto separator = [](char16_t c) { return c == u'\\' || c == u'/'; };
  const bool drive = path.size() >= 3 && ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
                     path[1] == u':' && separator(path[2]);
  if (!drive) return false;
  std::vector<std::u16string_view> parts;
  std::size_t at = 3;
  while (at <= path.size()) {
    std::size_t end = at;
    while (end < path.size() && !separator(path[end])) ++end;
    const std::u16string_view part = path.substr(at, end - at);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      // A folder that exists has none of the characters Windows refuses in a name.
      if (!IsPlainName(part) || part.find_first_of(u"<>\"|?*") != std::u16string_view::npos) return false;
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
  if (!FitsPath(normal)) return false;
  out = std::move(normal);
  return true;
}

}  // namespace touch
