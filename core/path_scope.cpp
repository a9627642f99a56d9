// The below-a-folder test of full paths.
#include "core/path_scope.h"

#include "core/text16.h"

namespace touch {
namespace {

std::u16string_view WithoutTrailingBackslash(std::u16string_view s) {
  while (!s.empty() && s.back() == u'\\') s.remove_suffix(1);
  return s;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace

bool LiesBelow(std::u16string_view path, std::u16string_view folder) {
  folder = WithoutTrailingBackslash(folder);
  // "C:\" is trimmed to "C:", so a path needs at least four characters: "C:\x" passes, "C:\" does
  // not. The size test also keeps the index below in range.
  if (folder.empty() || path.size() <= folder.size() + 1) return false;
  // The backslash must stand right after the folder's text, or C:\apple would count as below
  // C:\app.
  return path[folder.size()] == u'\\' && EqualNoCase(path.substr(0, folder.size()), folder);
}

bool SameFolderPath(std::u16string_view a, std::u16string_view b) {
  return EqualNoCase(WithoutTrailingBackslash(a), WithoutTrailingBackslash(b));
}

}  // namespace touch
