// The programs' command lines: the split into arguments as the Windows runtime
// makes it, the match of one argument against a table of switches, and the table
// and meaning of setup.exe's own switches. Deployment tools start installers with
// the switches they know from MSI, NSIS and Inno Setup, so every one of those
// spellings is a row of the table: a switch is matched without regard to ASCII
// case and starts with "/" or "-"; a value follows "=".
//
// setup.exe without any argument behaves exactly as it always has; the switches
// only add to what the settings file presets (the command line first, then the
// settings file, then the defaults).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace touch {

// The arguments of a whole command line (GetCommandLineW), without the program's
// own name, split by the rules of CommandLineToArgvW: blanks and tabs separate,
// double quotes group, 2n backslashes before a quote give n and the quote groups,
// 2n+1 give n and a literal quote, "" inside a group is a literal quote, and any
// other backslash is literal. The program name ends at its closing quote or its
// first blank, as the system reads it.
std::vector<std::u16string> SplitArguments(std::u16string_view commandLine);

// What a switch takes after its name.
enum class SwitchValue : std::uint8_t {
  None,      // "/quiet"; "/quiet=x" is a fault
  Required,  // "/log=PATH"; "/log" and "/log=" are faults
  Optional,  // "/waitfordevice" or "/waitfordevice=60"
};

// One spelling of a switch; several spellings may share an id.
struct SwitchSpelling {
  std::u16string_view name;  // without the leading "/" or "-"
  int id;
  SwitchValue value;
};

struct SwitchMatch {
  int id = 0;
  std::optional<std::u16string> value;
};

enum class MatchResult : std::uint8_t {
  Matched,
  NotASwitch,       // does not start with "/" or "-"
  Unknown,          // no spelling of that name
  MissingValue,     // a Required switch without "=value"
  UnexpectedValue,  // "=value" after a switch that takes none
};

// Matches one argument against the table.
MatchResult MatchSwitch(std::u16string_view argument, std::span<const SwitchSpelling> table, SwitchMatch& out);

// ---- setup.exe ----

// How much of the interface a run shows.
enum class UiLevel : std::uint8_t {
  Full,     // no switch for it: the wizard as always
  Passive,  // /passive, /silent: the window shows the installation, asks nothing
  Quiet,    // /quiet, /S, /verysilent, /qn: no window and no message box at all
};

struct SetupCommandLine {
  UiLevel ui = UiLevel::Full;
  bool help = false;       // /?, /h, /help: the usage, nothing else
  bool launch = false;     // /launch: start the product's program after a silent run
  bool noRestart = false;  // /norestart: accepted; the installer never restarts
  // /dir=PATH, /D=PATH (as given): the product folder itself, taken by the rules of
  // the settings' Path; the company and product folders are not made below it.
  std::optional<std::u16string> installFolder;
  std::optional<std::u16string> log;            // /log=PATH, a full path ("C:\..." or "\\server\...")
  std::optional<std::u16string> settingsFile;   // /settings=PATH
  std::optional<std::uint32_t> languageId;      // /lang=English ... (the settings' names)
  std::optional<bool> showPanel;                // /showpanel=Yes|No
  std::optional<std::int32_t> hid;              // /hid=N
  // /waitfordevice[=SECONDS]: wait for the touch device up to this many seconds.
  std::optional<std::uint32_t> waitForDeviceSeconds;
  // The first argument that is no switch of the table or has an unusable value, as
  // given; empty when the command line is good. A fault ends the run with 87.
  std::u16string fault;

  bool Unattended() const { return ui != UiLevel::Full; }
  // Whether any switch presets what the settings file presets (the run is then
  // one with settings, even without a file).
  bool PresetsSettings() const;
};

// How long /waitfordevice waits when it names no time.
inline constexpr std::uint32_t kDefaultDeviceWaitSeconds = 300;
// The longest wait a value may ask for: one day.
inline constexpr std::uint32_t kLongestDeviceWaitSeconds = 86400;

// setup.exe's table of switches.
std::span<const SwitchSpelling> SetupSwitches();

// Parses a whole command line. NSIS's "/D=PATH" is taken as NSIS takes it: the last
// thing on the line, unquoted, blanks included.
SetupCommandLine ParseSetupCommandLine(std::u16string_view commandLine);

// The settings of a run with presets: the switches over what the settings file (or,
// without one, the defaults) says. A silent or passive run accepts the license, as
// the installers that deployment tools know do, and waits for the touch device
// only when /waitfordevice asks, then no longer than it says.
void ApplyCommandLine(const SetupCommandLine& line, SetupSettings& settings);

// The usage text (CR LF line ends), for a box or the console.
std::u16string SetupUsage();

// The command line as the run applies it, for the run log: "quiet, /log=C:\x.log".
std::u16string DescribeCommandLine(const SetupCommandLine& line);

// The language id of a name as the settings file writes it (a settings name of
// core/languages.h, such as "Deutsch"), in any ASCII case; false for any other name.
bool LanguageIdOfSettingsName(std::u16string_view name, std::uint32_t& id);

}  // namespace touch
