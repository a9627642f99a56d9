#include "core/path_helpers.h"

#include "core/text16.h"

namespace touch {

std::u16string FileNameOf(std::u16string_view path) {
  const auto slash = path.rfind(u'\\');
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string BaseNameOf(std::u16string_view path) {
  std::u16string name = FileNameOf(path);
  const auto dot = name.find(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  return name;
}

std::u16string CutLastComponent(std::u16string_view path) {
  // Index 0 is never a cut point: a leading backslash alone names the root.
  for (std::size_t i = path.size(); i-- > 1;) {
    if (path[i] == u'\\') return std::u16string(path.substr(0, i));
  }
  return std::u16string(path);
}

bool SamePath(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool IsProgramFile(std::u16string_view path) {
  static constexpr std::u16string_view kExt = u".exe";
  return path.size() >= kExt.size() && SamePath(path.substr(path.size() - kExt.size()), kExt);
}

std::u16string QuotedCommand(std::u16string_view program, const std::u16string* arguments) {
  std::u16string line;
  line.reserve(program.size() + 3 + (arguments ? arguments->size() : 0));
  line.push_back(u'"');
  line.append(program);
  line.push_back(u'"');
  if (arguments && !arguments->empty()) {
    line.push_back(u' ');
    line.append(*arguments);
  }
  return line;
}

}  // namespace touch
