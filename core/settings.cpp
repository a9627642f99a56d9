// Settings file logic on TinyXML. The attributes are handled in a fixed order
// (Lang, EndUserLicense, ShowPanel, HID, Path) because a missing one is appended
// after the element's existing attributes, and administrators compare the written
// file with what they expect.
#include "core/settings.h"

#include <climits>
#include <cstdio>
#include <memory>

#include <tinyxml.h>

#include "core/local_folder.h"
#include "core/text16.h"

namespace touch {
namespace {

// Parses the whole file as the XML reader's own LoadFile would: CR LF and a lone CR
// become LF, and the text ends at its first NUL byte. The reader steps over a UTF-8
// lead byte's whole sequence before it looks for the end of the text, so a sequence
// that the file's end cuts off would take it past the last byte; the text handed
// to it is followed by zero bytes enough for the longest sequence.
bool ParseSettingsFile(std::FILE* file, TiXmlDocument& document) {
  constexpr std::size_t kLongestSequence = 4;
  std::string raw;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) raw.append(chunk, n);
  if (std::ferror(file) || raw.empty()) return false;
  raw.resize(std::char_traits<char>::length(raw.c_str()));
  std::string text;
  text.reserve(raw.size() + kLongestSequence);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\r') {
      text.push_back(raw[i]);
      continue;
    }
    text.push_back('\n');
    if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
  }
  text.append(kLongestSequence, '\0');
  document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  return !document.Error();
}

struct LanguageName {
  const char* name;
  std::uint32_t id;
};
constexpr LanguageName kLanguages[] = {
    {"English", 1033}, {"Chinese", 2052}, {"Italiano", 1040}, {"Deutsch", 1031}, {"Korean", 1042},
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueCFile = std::unique_ptr<std::FILE, FileCloser>;

// Applies each present attribute to the record and appends each missing one (HID
// also when it is not a number) with the record's current value.
void ApplyAttributes(TiXmlElement& element, SetupSettings& s, const SettingsPlatform& platform,
                     bool& changed) {
  if (const char* v = element.Attribute("Lang")) {
    for (const LanguageName& l : kLanguages)
      if (std::string_view(v) == l.name) s.languageId = l.id;
  } else {
    element.SetAttribute("Lang", "English");
    changed = true;
  }

  if (const char* v = element.Attribute("EndUserLicense")) {
    s.licenseAccepted = std::string_view(v) == "Agree";
  } else {
    element.SetAttribute("EndUserLicense", s.licenseAccepted ? "Agree" : "Disagree");
    changed = true;
  }

  if (const char* v = element.Attribute("ShowPanel")) {
    s.showPanel = std::string_view(v) == "Yes";
  } else {
    element.SetAttribute("ShowPanel", s.showPanel ? "Yes" : "No");
    changed = true;
  }

  const char* hid = element.Attribute("HID");
  std::int32_t number = 0;
  if (hid && ParseSettingsInt(hid, number)) {
    s.hid = number;
  } else {
    element.SetAttribute("HID", s.hid);
    changed = true;
  }

  if (const char* v = element.Attribute("Path")) {
    // Only an absolute local folder is taken, in its normal form; anything else (a
    // relative, UNC or device path, or one that does not fit the 259-character
    // field) is not turned into some other folder: the default stays, and the file
    // keeps what the administrator wrote.
    NormalLocalFolder(platform.widen(v), s.path);
  } else {
    element.SetAttribute("Path", platform.narrow(s.path));
    changed = true;
  }

  // Only on request: a file without Log asks for no run log and stays as it is.
  if (const char* v = element.Attribute("Log")) {
    std::u16string wide = platform.widen(v);
    if (FitsPath(wide)) s.log = std::move(wide);
  }
}

}  // namespace

bool ParseSettingsInt(std::string_view text, std::int32_t& out) {
  std::size_t i = 0;
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < text.size() && space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT32_MAX) + 1) value = static_cast<long long>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  out = static_cast<std::int32_t>(value);
  return true;
}

bool LoadSettings(const std::u16string& filePath, SetupSettings& settings,
                  const SettingsPlatform& platform) {
  settings = SetupSettings{};
  // A default folder that does not fit the field is left empty rather than cut.
  if (FitsPath(platform.programFiles)) settings.path = platform.programFiles;
  if (!platform.openFile || !platform.widen || !platform.narrow) return false;

  TiXmlDocument document;
  {
    UniqueCFile in(platform.openFile(filePath, "rb"));
    if (!in || !ParseSettingsFile(in.get(), document)) return false;
  }

  bool changed = false;
  if (TiXmlElement* element = document.FirstChildElement("Unattended")) {
    ApplyAttributes(*element, settings, platform, changed);
  } else {
    TiXmlElement fresh("Unattended");
    ApplyAttributes(fresh, settings, platform, changed);
    document.InsertEndChild(fresh);
  }

  if (changed) {
    // A file that cannot be written leaves the settings read in effect.
    if (UniqueCFile out{platform.openFile(filePath, "w")}) {
      // SaveFile(FILE*) writes EF BB BF first when the file had them, then prints.
      document.SaveFile(out.get());
    }
  }
  return true;
}

}  // namespace touch
