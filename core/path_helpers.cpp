/*
 * Cuts, compares and quotes Windows path text; whether a folder exists is asked through the
 * caller's callback. MissingFolderLevels climbs with CutLastComponent until a level exists or is a
 * volume root, then turns its list round. SamePath and PathKey both fold letters with AsciiLower
 * and must change together, or equal paths would get different keys. ProgramOfCommand takes apart
 * what QuotedCommand puts together.
 */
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
    // The backslash goes too: "C:\a" gives "C:", the form IsVolumeRoot looks for.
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

std::u16string PathKey(std::u16string_view path) {
  std::u16string key(path);
  for (char16_t& c : key) c = AsciiLower(c);
  return key;
}

namespace {

bool IsDriveAbsolute(std::u16string_view path) {
  return path.size() >= 3 && path[1] == u':' && path[2] == u'\\';
}

bool IsShare(std::u16string_view path) { return path.size() > 2 && path[0] == u'\\' && path[1] == u'\\'; }

// "X:", "\\\\server" and "\\\\server\\share" hold folders but are none to create.
bool IsVolumeRoot(std::u16string_view level) {
  if (level.size() == 2 && level[1] == u':') return true;
  if (!IsShare(level)) return false;
  const std::u16string_view below = level.substr(2);
  return below.find(u'\\') == below.rfind(u'\\');  // at most one backslash: server or server\share
}

}  // namespace

std::vector<std::u16string> MissingFolderLevels(std::u16string_view folder,
                                                const std::function<bool(const std::u16string&)>& exists) {
  std::vector<std::u16string> missing;
  if (!IsDriveAbsolute(folder) && !IsShare(folder)) return missing;
  while (folder.size() > 1 && folder.back() == u'\\') folder.remove_suffix(1);
  // With only C:\a present, C:\a\b\c collects C:\a\b\c, then C:\a\b, and stops at C:\a. The root
  // test comes before exists, so the callback is never asked about a volume root.
  for (std::u16string level(folder); FitsPath(level) && !IsVolumeRoot(level) && !exists(level);) {
    missing.push_back(level);
    std::u16string parent = CutLastComponent(level);
    // CutLastComponent returns a text it cannot cut whole; without this the loop would repeat the
    // same level.
    if (parent.size() == level.size()) break;
    level = std::move(parent);
  }
  return {missing.rbegin(), missing.rend()};
}

bool IsProgramFile(std::u16string_view path) {
  static constexpr std::u16string_view kExt = u".exe";
  // The size test comes first because the subtraction would wrap for a shorter path.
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

bool ProgramOfCommand(std::u16string_view command, std::u16string& out) {
  if (command.size() < 3 || command.front() != u'"') return false;
  const auto close = command.find(u'"', 1);
  if (close == std::u16string_view::npos || close == 1) return false;
  // Text directly after the closing quote, as in "C:\a.exe"x, is refused, and out is left
  // untouched.
  if (close + 1 < command.size() && command[close + 1] != u' ') return false;
  out = std::u16string(command.substr(1, close - 1));
  return true;
}

}  // namespace touch
