// Command lines and setup.exe's switches (see command_line.h).
#include "core/command_line.h"

#include <climits>

#include "core/languages.h"
#include "core/run_log.h"
#include "core/text16.h"

namespace touch {
namespace {

// Turns a raw command line into a SetupCommandLine and lays that over the settings.
// ParseSetupCommandLine skips the program name, cuts off a trailing "/D=" path, splits the rest
// into arguments, and passes each through MatchSwitch and then Apply; the first failure is stored
// in fault and stops the parse. ApplyCommandLine runs afterwards, on settings that already hold
// the file's values or the defaults. The usage and log texts are built from the same switches and
// language table.
bool Blank(char16_t c) { return c == u' ' || c == u'\t'; }

bool SameAsciiText(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// Where the arguments start: after the program name, which is read without
// escapes (a quoted name ends at the next quote), and the blanks after it.
std::size_t ArgumentsStart(std::u16string_view line) {
  std::size_t i = 0;
  if (i < line.size() && line[i] == u'"') {
    ++i;
    while (i < line.size() && line[i] != u'"') ++i;
    if (i < line.size()) ++i;
  }
  while (i < line.size() && !Blank(line[i])) ++i;
  while (i < line.size() && Blank(line[i])) ++i;
  // At most line.size(), so callers can pass it to substr even when there are no arguments.
  return i;
}

std::vector<std::u16string> SplitTail(std::u16string_view tail) {
  std::vector<std::u16string> args;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && Blank(tail[i])) ++i;
    if (i >= tail.size()) break;
    std::u16string arg;
    bool quoted = false;
    // A blank ends the argument only outside quotes; a quote left open runs to the end of the
    // line.
    while (i < tail.size() && (quoted || !Blank(tail[i]))) {
      if (tail[i] == u'\\') {
        std::size_t slashes = 0;
        while (i < tail.size() && tail[i] == u'\\') ++slashes, ++i;
        // Backslashes matter only before a quote. Three of them and a quote give one backslash and
        // a literal quote; two give one backslash and leave the quote for the next pass, which
        // opens or closes the group.
        if (i < tail.size() && tail[i] == u'"') {
          arg.append(slashes / 2, u'\\');
          if (slashes % 2 == 1) {
            arg.push_back(u'"');
            ++i;
          }
        } else {
          arg.append(slashes, u'\\');
        }
        continue;
      }
      if (tail[i] == u'"') {
        // The group stays open after a doubled quote, so "a""b" becomes the single argument a"b.
        if (quoted && i + 1 < tail.size() && tail[i + 1] == u'"') {
          arg.push_back(u'"');
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg.push_back(tail[i++]);
    }
    // Pushed even when empty: a bare pair of quotes is an argument of its own.
    args.push_back(std::move(arg));
  }
  return args;
}

// Where NSIS's "/D=" starts in the arguments' text: the last one outside quotes
// that begins an argument; npos when there is none.
std::size_t NsisDirStart(std::u16string_view tail) {
  std::size_t found = std::u16string_view::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (tail[i] == u'"') {
      quoted = !quoted;
      continue;
    }
    if (quoted || (i > 0 && !Blank(tail[i - 1]))) continue;
    // A later match overwrites an earlier one. A bare "/D=" at the very end counts as well, and
    // the caller then reports its empty path as a fault. The switch table has no "d", so a "/D="
    // not picked here ends as an unknown switch.
    if (i + 3 <= tail.size() && (tail[i] == u'/' || tail[i] == u'-') && AsciiLower(tail[i + 1]) == u'd' &&
        tail[i + 2] == u'=')
      found = i;
  }
  return found;
}

// The ids that link the rows of kSetupSwitches to the cases of Apply. The enum is unscoped so that
// its values convert to the int id of a row.
enum Setup : int {
  kQuiet,
  kPassive,
  kDir,
  kLog,
  kLang,
  kShowPanel,
  kHid,
  kSettings,
  kNoRestart,
  kHelp,
  kWaitForDevice,
  kLaunch,
};

// Another spelling of a known switch needs just a row. A new id also needs a case in Apply, which
// otherwise returns false and turns the argument into a fault.
constexpr SwitchSpelling kSetupSwitches[] = {
    {u"quiet", kQuiet, SwitchValue::None},
    {u"s", kQuiet, SwitchValue::None},
    {u"verysilent", kQuiet, SwitchValue::None},
    {u"qn", kQuiet, SwitchValue::None},
    {u"passive", kPassive, SwitchValue::None},
    {u"silent", kPassive, SwitchValue::None},
    {u"dir", kDir, SwitchValue::Required},
    {u"log", kLog, SwitchValue::Required},
    {u"lang", kLang, SwitchValue::Required},
    {u"showpanel", kShowPanel, SwitchValue::Required},
    {u"hid", kHid, SwitchValue::Required},
    {u"settings", kSettings, SwitchValue::Required},
    {u"norestart", kNoRestart, SwitchValue::None},
    {u"?", kHelp, SwitchValue::None},
    {u"h", kHelp, SwitchValue::None},
    {u"help", kHelp, SwitchValue::None},
    {u"waitfordevice", kWaitForDevice, SwitchValue::Optional},
    {u"launch", kLaunch, SwitchValue::None},
};

// A whole decimal number, digits only, within limit.
bool ParseCount(std::u16string_view text, std::uint64_t limit, std::uint64_t& out) {
  // Ten digits reach 9,999,999,999 at most, so the 64-bit sum cannot overflow before it is
  // compared with limit. Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10) return false;
  std::uint64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  if (value > limit) return false;
  out = value;
  return true;
}

// "C:\..." or "\\server\...": a path that names its drive or server.
bool FullPathText(std::u16string_view p) {
  // The slash after the colon is required: "C:x.log" is relative to the current folder of drive C.
  const bool drive = p.size() >= 3 && ((p[0] >= u'A' && p[0] <= u'Z') || (p[0] >= u'a' && p[0] <= u'z')) &&
                     p[1] == u':' && (p[2] == u'\\' || p[2] == u'/');
  const bool unc = p.size() >= 3 && p[0] == u'\\' && p[1] == u'\\' && p[2] != u'\\';
  return FitsPath(p) && (drive || unc);
}

// Stores a switch's value; false when the value is unusable.
bool Apply(const SwitchMatch& m, SetupCommandLine& line) {
  // MatchSwitch has already refused a Required switch without a value, so the empty fallback
  // arises only for switches that take none or may omit it.
  const std::u16string value = m.value.value_or(u"");
  switch (static_cast<Setup>(m.id)) {
    case kQuiet: line.ui = UiLevel::Quiet; return true;
    case kPassive:
      // The quieter of the two wins, whichever comes first.
      if (line.ui != UiLevel::Quiet) line.ui = UiLevel::Passive;
      return true;
    case kDir: line.installFolder = value; return true;
    case kLog:
      // The one way to put the log anywhere: where it goes must not depend on the
      // folder a deployment tool happens to start the program in.
      if (!FullPathText(value)) return false;
      line.log = value;
      return true;
    case kSettings: line.settingsFile = value; return true;
    case kLang: {
      std::uint32_t id = 0;
      if (!LanguageIdOfSettingsName(value, id)) return false;
      line.languageId = id;
      return true;
    }
    case kShowPanel:
      if (SameAsciiText(value, u"yes")) {
        line.showPanel = true;
      } else if (SameAsciiText(value, u"no")) {
        line.showPanel = false;
      } else {
        return false;
      }
      return true;
    case kHid: {
      std::uint64_t n = 0;
      // The limit keeps the cast below exact: 2147483647 is accepted, 2147483648 is a fault.
      if (!ParseCount(value, INT32_MAX, n)) return false;
      line.hid = static_cast<std::int32_t>(n);
      return true;
    }
    case kNoRestart: line.noRestart = true; return true;
    case kHelp: line.help = true; return true;
    case kWaitForDevice: {
      // Without a value n keeps the default of 300. A given value must lie between 1 and 86400; 0
      // is refused.
      std::uint64_t n = kDefaultDeviceWaitSeconds;
      if (m.value && (!ParseCount(*m.value, kLongestDeviceWaitSeconds, n) || n == 0)) return false;
      line.waitForDeviceSeconds = static_cast<std::uint32_t>(n);
      return true;
    }
    case kLaunch: line.launch = true; return true;
  }
  return false;
}

}  // namespace

std::vector<std::u16string> SplitArguments(std::u16string_view commandLine) {
  return SplitTail(commandLine.substr(ArgumentsStart(commandLine)));
}

MatchResult MatchSwitch(std::u16string_view argument, std::span<const SwitchSpelling> table, SwitchMatch& out) {
  // A lone "/" or "-" has no name and is not a switch either.
  if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-')) return MatchResult::NotASwitch;
  std::u16string_view body = argument.substr(1);
  const std::size_t equals = body.find(u'=');
  // Only the first "=" separates, so "/log=C:\a=b.log" keeps "C:\a=b.log" as its value. Without
  // one, equals is npos and substr takes the whole body.
  const std::u16string_view name = body.substr(0, equals);
  for (const SwitchSpelling& s : table) {
    if (!SameAsciiText(name, s.name)) continue;
    out = SwitchMatch{};
    out.id = s.id;
    if (equals != std::u16string_view::npos) {
      if (s.value == SwitchValue::None) return MatchResult::UnexpectedValue;
      out.value = std::u16string(body.substr(equals + 1));
    }
    if (s.value == SwitchValue::Required && (!out.value || out.value->empty())) return MatchResult::MissingValue;
    // "/waitfordevice" matches with no value set, but "/waitfordevice=" is a fault: whoever types
    // the sign must give a time.
    if (s.value == SwitchValue::Optional && out.value && out.value->empty()) return MatchResult::MissingValue;
    return MatchResult::Matched;
  }
  return MatchResult::Unknown;
}

bool SetupCommandLine::PresetsSettings() const {
  // The optionals are tested for presence, not content: "/showpanel=No" and "/hid=0" count as
  // presets too.
  return Unattended() || installFolder || settingsFile || languageId || showPanel || hid;
}

std::span<const SwitchSpelling> SetupSwitches() { return kSetupSwitches; }

bool LanguageIdOfSettingsName(std::u16string_view name, std::uint32_t& id) {
  for (const Language& l : kLanguages) {
    const std::u16string settingsName(l.settingsName.begin(), l.settingsName.end());  // ASCII
    if (SameAsciiText(name, settingsName)) {
      id = l.id;
      return true;
    }
  }
  return false;
}

SetupCommandLine ParseSetupCommandLine(std::u16string_view commandLine) {
  SetupCommandLine line;
  std::u16string_view tail = commandLine.substr(ArgumentsStart(commandLine));
  // The "/D=" path must be cut off before the split, which would break it at its blanks. For "/S
  // /D=C:\My App" the folder becomes "C:\My App" and only "/S " is left to split.
  const std::size_t nsis = NsisDirStart(tail);
  if (nsis != std::u16string_view::npos) {
    std::u16string_view path = tail.substr(nsis + 3);
    while (!path.empty() && Blank(path.back())) path.remove_suffix(1);
    // NSIS takes the rest of the line as it stands: quotes there are a mistake.
    if (path.empty() || path.find(u'"') != std::u16string_view::npos) {
      line.fault = std::u16string(tail.substr(nsis));
      return line;
    }
    line.installFolder = std::u16string(path);
    tail = tail.substr(0, nsis);
  }
  // Kept aside because a /dir= in the loop below overwrites installFolder.
  const std::optional<std::u16string> nsisFolder = line.installFolder;
  for (const std::u16string& argument : SplitTail(tail)) {
    SwitchMatch m;
    // Apply runs only on a full match. On a fault the switches before it are already stored, so
    // check fault before using the other fields.
    if (MatchSwitch(argument, kSetupSwitches, m) != MatchResult::Matched || !Apply(m, line)) {
      line.fault = argument;
      return line;
    }
  }
  // "/D=" is the last word: it wins over a /dir= before it.
  if (nsisFolder) line.installFolder = nsisFolder;
  return line;
}

void ApplyCommandLine(const SetupCommandLine& line, SetupSettings& settings) {
  if (line.languageId) settings.languageId = *line.languageId;
  if (line.showPanel) settings.showPanel = *line.showPanel;
  if (line.hid) settings.hid = *line.hid;
  if (line.Unattended()) {
    settings.licenseAccepted = true;
    // Assigned either way: an unattended run without /waitfordevice clears a requirement that the
    // settings file made. With the window, the switch can only turn it on.
    settings.deviceRequired = line.waitForDeviceSeconds.has_value();
  } else if (line.waitForDeviceSeconds) {
    settings.deviceRequired = true;
  }
  if (line.waitForDeviceSeconds) settings.deviceWaitSeconds = *line.waitForDeviceSeconds;
}

namespace {

// The settings names as the usage lists them: the default language first, then
// the others in the table's order, as "English, Chinese, ... or Korean".
std::u16string LanguageChoices() {
  std::vector<std::string_view> names{LanguageOrDefault(kDefaultLanguageId).settingsName};
  // The default language already stands first and must not be listed twice.
  for (const Language& l : kLanguages)
    if (l.id != kDefaultLanguageId) names.push_back(l.settingsName);
  std::u16string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? u" or " : u", ";
    text.append(names[i].begin(), names[i].end());  // ASCII
  }
  return text;
}

}  // namespace

// Apart from the language names this text is written by hand: a change to the switch table, or to
// the default wait of 300 seconds, has to be repeated here.
std::u16string SetupUsage() {
  return u"setup.exe [switches]\r\n"
         u"\r\n"
         u"  /quiet, /S, /verysilent, /qn   install with no window and no message at all\r\n"
         u"  /passive, /silent              install showing progress only, asking nothing\r\n"
         u"  /dir=PATH, /D=PATH             the product folder itself: its files go straight\r\n"
         u"                                 into PATH (/D= last, unquoted)\r\n"
         u"  /log=PATH                      write a run log to this full path\r\n"
         u"  /lang=NAME                     " +
         LanguageChoices() +
         u"\r\n"
         u"  /showpanel=Yes|No              show the panel program when it starts\r\n"
         u"  /hid=N                         how often the HID driver step runs (0: per monitor)\r\n"
         u"  /settings=PATH                 read the settings from this file, not script.ini\r\n"
         u"  /waitfordevice[=SECONDS]       wait for the touch screen (300 s unless given)\r\n"
         u"  /launch                        start the product's program after a silent run\r\n"
         u"  /norestart                     accepted; setup never restarts the computer\r\n"
         u"  /?, /h, /help                  this text\r\n"
         u"\r\n"
         u"Switches start with / or - in any case. The command line comes before the\r\n"
         u"settings file, which comes before the defaults.\r\n"
         u"Exit codes: 0 installed, 3010 installed (a restart completes it),\r\n"
         u"1602 cancelled, 1603 failed and rolled back, 1618 another installation\r\n"
         u"is running, 87 a switch that is not understood.\r\n";
}

std::u16string DescribeCommandLine(const SetupCommandLine& line) {
  std::u16string text = line.ui == UiLevel::Quiet     ? u"quiet"
                        : line.ui == UiLevel::Passive ? u"passive"
                                                      : u"with the window";
  // Puts the comma before each part, which works because text already starts with the interface
  // level.
  auto add = [&](std::u16string_view part) {
    text += u", ";
    text += part;
  };
  if (line.installFolder) add(u"/dir=" + *line.installFolder);
  if (line.log) add(u"/log=" + *line.log);
  if (line.settingsFile) add(u"/settings=" + *line.settingsFile);
  if (line.languageId) add(u"/lang=" + DescribeLanguage(*line.languageId));
  if (line.showPanel) add(*line.showPanel ? u"/showpanel=Yes" : u"/showpanel=No");
  if (line.hid) add(u"/hid=" + Decimal(static_cast<std::uint32_t>(*line.hid)));
  // Shows the time in effect, so a plain "/waitfordevice" is logged as "/waitfordevice=300".
  if (line.waitForDeviceSeconds) add(u"/waitfordevice=" + Decimal(*line.waitForDeviceSeconds));
  if (line.launch) add(u"/launch");
  if (line.noRestart) add(u"/norestart");
  return text;
}

}  // namespace touch
