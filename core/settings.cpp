// Settings file logic on TinyXML. The attributes are handled in a fixed order
// (Lang, EndUserLicense, ShowPanel, HID, Path) because a missing one is appended
// after the element's existing attributes, and administrators compare the written
// file with what they expect.
#include "core/settings.h"

#include <climits>
#include <cstdio>
#include <memory>

#include <tinyxml.h>

#include "core/languages.h"
#include "core/local_folder.h"
#include "core/settings_encoding.h"
#include "core/text16.h"

namespace touch {
namespace {

// Parses the whole file as the XML reader's own LoadFile would: CR LF and a lone CR
// become LF, and the text ends at its first NUL byte. The reader steps over a UTF-8
// lead byte's whole sequence before it looks for the end of the text, so a sequence
// that the file's end cuts off would take it past the last byte; the text handed
// to it is followed by zero bytes enough for the longest sequence.
//
// The encoding is decided here rather than by the reader, which takes a
// declaration without an encoding for UTF-8 and knows no UTF-16: a UTF-16 file is
// handed over as UTF-8, a file with the UTF-8 mark is left to the reader (which
// then writes the mark back), and every other file is read as UTF-8 only when its
// declaration says so, as 8-bit code-page text otherwise.
bool ParseSettingsFile(std::FILE* file, TiXmlDocument& document, SettingsEncoding& encoding) {
  constexpr std::size_t kLongestSequence = 4;
  std::string raw;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) raw.append(chunk, n);
  if (std::ferror(file) || raw.empty()) return false;
  encoding = DetectSettingsEncoding(raw);
  if (IsUtf16(encoding)) {
    std::string utf8;
    if (!Utf16FileToUtf8(raw, encoding, utf8)) return false;
    raw = std::move(utf8);
  }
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
  const TiXmlEncoding reading = encoding == SettingsEncoding::Utf8WithMark ? TIXML_ENCODING_UNKNOWN
                                : encoding == SettingsEncoding::Ansi         ? TIXML_ENCODING_LEGACY
                                                                             : TIXML_ENCODING_UTF8;
  document.Parse(text.c_str(), nullptr, reading);
  return !document.Error();
}

// How the Path and Log values of one file turn into UTF-16 and back.
struct ValueText {
  SettingsEncoding encoding;
  const SettingsPlatform& platform;

  // False for a UTF-8 or UTF-16 file whose value is no valid UTF-8.
  bool Widen(std::string_view value, std::u16string& out) const {
    if (encoding == SettingsEncoding::Ansi) {
      out = platform.widen(value);
      return true;
    }
    return FromUtf8(value, out);
  }
  std::string Narrow(std::u16string_view value) const {
    return encoding == SettingsEncoding::Ansi ? platform.narrow(value) : ToUtf8(value);
  }
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueCFile = std::unique_ptr<std::FILE, FileCloser>;

// Applies each present attribute to the record and appends each missing one (HID
// also when it is not a number) with the record's current value.
void ApplyAttributes(TiXmlElement& element, SetupSettings& s, const ValueText& text, bool& changed) {
  if (const char* v = element.Attribute("Lang")) {
    for (const Language& l : kLanguages)
      if (std::string_view(v) == l.settingsName) s.languageId = l.id;
  } else {
    const std::string name(LanguageOrDefault(kDefaultLanguageId).settingsName);
    element.SetAttribute("Lang", name.c_str());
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
    // field) is not turned into some other folder: the default stays, the file
    // keeps what the administrator wrote, and the refusal is kept for the run.
    std::u16string wide;
    if (!text.Widen(v, wide)) {
      s.refusedPath = text.platform.widen(v);  // as near as the bytes can be shown
      s.pathRefusal = u"it is not valid UTF-8 text";
    } else {
      std::u16string normal;
      if (!NormalLocalFolder(wide, normal, &s.pathRefusal)) {
        s.refusedPath = std::move(wide);
      } else if (text.platform.usableDrive && !text.platform.usableDrive(normal)) {
        s.refusedPath = std::move(wide);
        s.pathRefusal = u"its drive is not a local fixed drive";
      } else {
        s.path = std::move(normal);
      }
    }
  } else {
    element.SetAttribute("Path", text.Narrow(s.path).c_str());
    changed = true;
  }

  // Only on request, like Log: a file without Device waits for the device.
  if (const char* v = element.Attribute("Device")) s.deviceRequired = std::string_view(v) != "Skip";

  // Only on request: a file without Log asks for no run log and stays as it is.
  if (const char* v = element.Attribute("Log")) {
    std::u16string wide;
    if (text.Widen(v, wide) && FitsPath(wide)) s.log = std::move(wide);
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
  SettingsEncoding encoding = SettingsEncoding::Ansi;
  {
    UniqueCFile in(platform.openFile(filePath, "rb"));
    if (!in || !ParseSettingsFile(in.get(), document, encoding)) return false;
  }

  const ValueText text{encoding, platform};
  bool changed = false;
  if (TiXmlElement* element = document.FirstChildElement("Unattended")) {
    ApplyAttributes(*element, settings, text, changed);
  } else {
    TiXmlElement fresh("Unattended");
    ApplyAttributes(fresh, settings, text, changed);
    document.InsertEndChild(fresh);
  }

  if (changed) {
    // A file that cannot be written leaves the settings read in effect.
    if (IsUtf16(encoding)) {
      TiXmlPrinter printer;
      document.Accept(&printer);
      const std::string bytes = Utf8ToUtf16File(std::string_view(printer.CStr(), printer.Size()), encoding);
      if (UniqueCFile out{platform.openFile(filePath, "wb")}) std::fwrite(bytes.data(), 1, bytes.size(), out.get());
    } else if (UniqueCFile out{platform.openFile(filePath, "w")}) {
      // SaveFile(FILE*) writes EF BB BF first when the file had them, then prints.
      document.SaveFile(out.get());
    }
  }
  return true;
}

}  // namespace touch
