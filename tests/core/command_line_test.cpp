// The command-line split, the switch table and setup.exe's switches.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/languages.h"
#include "core/text16.h"

namespace touch {
namespace {

// Failure messages are narrow text, so a UTF-16 command line is turned into UTF-8 before it is
// streamed after an assertion.
std::string N(std::u16string_view s) { return ToUtf8(s); }

// The program name is dropped, quoted or not, so a line with nothing after it gives an empty list.
// Backslashes are plain text unless a quote follows them: then each pair becomes one, and an odd
// one left over makes the quote literal. So a\\\"b gives a\"b, while a\\\\"b c" gives a\\b c, its
// quote opening a quoted stretch that keeps the space.
TEST(SplitArguments, AsTheRuntimeSplitsThem) {
  struct Case {
    std::u16string_view line;
    std::vector<std::u16string> args;
  };
  // Two quotes in a row inside a quoted stretch give one literal quote and leave the quoting on,
  // which is why a"b"" c d is a single argument. An empty pair of quotes still counts as an
  // argument, and a quote that is not closed runs to the end of the line.
  const Case cases[] = {
      {u"setup.exe", {}},
      {u"setup.exe   ", {}},
      {u"\"C:\\Program Files\\x\\setup.exe\" /quiet", {u"/quiet"}},
      {u"\"C:\\Program Files\\x\\setup.exe\"", {}},
      {u"setup.exe\t/S \t /norestart ", {u"/S", u"/norestart"}},
      // The examples of CommandLineToArgvW's own description.
      {u"p \"a b c\" d e", {u"a b c", u"d", u"e"}},
      {u"p \"ab\\\"c\" \"\\\\\" d", {u"ab\"c", u"\\", u"d"}},
      {u"p a\\\\\\b d\"e f\"g h", {u"a\\\\\\b", u"de fg", u"h"}},
      {u"p a\\\\\\\"b c d", {u"a\\\"b", u"c", u"d"}},
      {u"p a\\\\\\\\\"b c\" d e", {u"a\\\\b c", u"d", u"e"}},
      {u"p a\"b\"\" c d", {u"ab\" c d"}},
      // What deployment tools write.
      {u"p /dir=\"C:\\Program Files\\Kiosk\" /quiet", {u"/dir=C:\\Program Files\\Kiosk", u"/quiet"}},
      {u"p \"/log=C:\\logs\\setup run.log\"", {u"/log=C:\\logs\\setup run.log"}},
      // A folder's trailing backslash before the closing quote escapes it.
      {u"p \"/dir=C:\\x\\\" /quiet", {u"/dir=C:\\x\" /quiet"}},
      {u"p \"/dir=C:\\x\\\\\" /quiet", {u"/dir=C:\\x\\", u"/quiet"}},
      {u"p \"\"", {u""}},
      {u"p \"unclosed text", {u"unclosed text"}},
  };
  // Whole vectors are compared, so a missing, extra or reordered argument fails as well as a wrong
  // one.
  for (const Case& c : cases) EXPECT_EQ(SplitArguments(c.line), c.args) << N(c.line);
}

// The table holds the three kinds of switch: /quiet refuses a value, /log demands one and
// /waitfordevice takes one or none. Names match in any letter case and as a whole, so /quieter is
// unknown. One slash or dash is the prefix; in --quiet the second dash belongs to the name, which
// makes it Unknown and not NotASwitch. The value starts after the first equals sign, so later ones
// stay in it.
TEST(MatchSwitch, SpellingsValuesAndFaults) {
  struct Case {
    std::u16string_view arg;
    MatchResult result;
    // Unset means that no value was given; an empty string means an equals sign with nothing
    // behind it.
    std::optional<std::u16string> value;
  };
  const Case cases[] = {
      {u"/quiet", MatchResult::Matched, std::nullopt},
      {u"-QUIET", MatchResult::Matched, std::nullopt},
      {u"/Quiet=1", MatchResult::UnexpectedValue, std::nullopt},
      {u"/quieter", MatchResult::Unknown, std::nullopt},
      {u"quiet", MatchResult::NotASwitch, std::nullopt},
      {u"/", MatchResult::NotASwitch, std::nullopt},
      {u"--quiet", MatchResult::Unknown, std::nullopt},
      {u"/log=C:\\a=b.log", MatchResult::Matched, u"C:\\a=b.log"},
      {u"/LOG=x", MatchResult::Matched, u"x"},
      {u"/log", MatchResult::MissingValue, std::nullopt},
      {u"/log=", MatchResult::MissingValue, u""},
      {u"/waitfordevice", MatchResult::Matched, std::nullopt},
      {u"/waitfordevice=30", MatchResult::Matched, u"30"},
      {u"/waitfordevice=", MatchResult::MissingValue, u""},
      {u"/?", MatchResult::Matched, std::nullopt},
      {u"-?", MatchResult::Matched, std::nullopt},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so that a value left by an earlier match cannot satisfy a later
    // one.
    SwitchMatch m;
    EXPECT_EQ(MatchSwitch(c.arg, SetupSwitches(), m), c.result) << N(c.arg);
    // The value is compared only after a match; for the other results the result alone counts.
    if (c.result == MatchResult::Matched) {
      EXPECT_EQ(m.value, c.value) << N(c.arg);
    }
  }
}

// Several installers' silent switches map onto two levels, and a line without one of them stays at
// Full. Help is a flag of its own: -help /quiet sets both, neither hiding the other.
TEST(SetupCommandLine, InterfaceLevels) {
  struct Case {
    std::u16string_view line;
    UiLevel ui;
    bool help;
  };
  const Case cases[] = {
      {u"setup.exe", UiLevel::Full, false},
      {u"setup.exe /quiet", UiLevel::Quiet, false},
      {u"setup.exe /S", UiLevel::Quiet, false},
      {u"setup.exe /s", UiLevel::Quiet, false},
      {u"setup.exe /VERYSILENT", UiLevel::Quiet, false},
      {u"setup.exe /qn", UiLevel::Quiet, false},
      {u"setup.exe -quiet", UiLevel::Quiet, false},
      {u"setup.exe /passive", UiLevel::Passive, false},
      {u"setup.exe /SILENT", UiLevel::Passive, false},
      // Inno's pair: whichever comes first, the quieter wins.
      {u"setup.exe /silent /verysilent", UiLevel::Quiet, false},
      {u"setup.exe /verysilent /silent", UiLevel::Quiet, false},
      {u"setup.exe /?", UiLevel::Full, true},
      {u"setup.exe /H", UiLevel::Full, true},
      {u"setup.exe -help /quiet", UiLevel::Quiet, true},
  };
  for (const Case& c : cases) {
    const SetupCommandLine l = ParseSetupCommandLine(c.line);
    // An empty fault is how the parser reports that it accepted the whole line.
    EXPECT_EQ(l.fault, u"") << N(c.line);
    EXPECT_EQ(l.ui, c.ui) << N(c.line);
    EXPECT_EQ(l.help, c.help) << N(c.line);
  }
}

// The fault is the argument as the user wrote it, value included, so that it can be shown back.
// Good switches before it do not hide it.
TEST(SetupCommandLine, FaultsNameTheArgument) {
  struct Case {
    std::u16string_view line;
    std::u16string_view fault;
  };
  // Languages go by name, so the number 1033 is refused. Numbers must be whole and in range: 2x
  // has a tail, 99999999999 is beyond 32 bits, and a wait of 0 or of 86401 seconds, one more than
  // a day has, is refused. Of the log paths, \setup.log lacks a drive and C:setup.log depends on
  // that drive's current folder.
  const Case cases[] = {
      {u"setup.exe /quiet /frobnicate", u"/frobnicate"},
      {u"setup.exe C:\\x", u"C:\\x"},
      {u"setup.exe /quiet=yes", u"/quiet=yes"},
      {u"setup.exe /dir", u"/dir"},
      {u"setup.exe /dir=", u"/dir="},
      {u"setup.exe /log", u"/log"},
      {u"setup.exe /lang=French", u"/lang=French"},
      {u"setup.exe /lang=1033", u"/lang=1033"},
      {u"setup.exe /showpanel=maybe", u"/showpanel=maybe"},
      {u"setup.exe /hid=-1", u"/hid=-1"},
      {u"setup.exe /hid=2x", u"/hid=2x"},
      {u"setup.exe /hid=99999999999", u"/hid=99999999999"},
      {u"setup.exe /waitfordevice=0", u"/waitfordevice=0"},
      {u"setup.exe /waitfordevice=86401", u"/waitfordevice=86401"},
      {u"setup.exe /waitfordevice=soon", u"/waitfordevice=soon"},
      // NSIS's /D= takes the rest of the line unquoted.
      {u"setup.exe /S /D=\"C:\\x y\"", u"/D=\"C:\\x y\""},
      {u"setup.exe /S /D=", u"/D="},
      // The log's place must not depend on the folder the program was started in.
      {u"setup.exe /log=setup.log", u"/log=setup.log"},
      {u"setup.exe /log=\\setup.log", u"/log=\\setup.log"},
      {u"setup.exe /log=C:setup.log", u"/log=C:setup.log"},
      // The first fault is the one named.
      {u"setup.exe /x /y", u"/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSetupCommandLine(c.line).fault, c.fault) << N(c.line);
}

// Parses one line that sets nearly everything, then lines that set little, to tell a value that
// was given from one left alone. PresetsSettings separates switches that choose settings, such as
// /lang=, from those that only steer the run, such as /norestart.
TEST(SetupCommandLine, Values) {
  // The two literals join into one line; the space that ends the first keeps /settings= apart from
  // the quoted log path.
  SetupCommandLine l = ParseSetupCommandLine(
      u"setup.exe /quiet /lang=deutsch /showpanel=YES /hid=3 /log=\"C:\\logs\\a b.log\" "
      u"/settings=D:\\s.ini /norestart /launch /waitfordevice=45 /dir=\"C:\\Kiosk\\Touch\"");
  EXPECT_EQ(l.fault, u"");
  // A language may be named in its own tongue: deutsch gives the same kind of id as an English
  // name would.
  EXPECT_EQ(l.languageId, 1031u);
  EXPECT_EQ(l.showPanel, true);
  EXPECT_EQ(l.hid, 3);
  EXPECT_EQ(l.log, u"C:\\logs\\a b.log");
  EXPECT_EQ(l.settingsFile, u"D:\\s.ini");
  EXPECT_TRUE(l.noRestart);
  EXPECT_TRUE(l.launch);
  EXPECT_EQ(l.waitForDeviceSeconds, 45u);
  EXPECT_EQ(l.installFolder, u"C:\\Kiosk\\Touch");
  EXPECT_TRUE(l.PresetsSettings());

  // No switch: nothing preset, nothing to wait for, nobody to launch for.
  l = ParseSetupCommandLine(u"\"C:\\Users\\me\\Downloads\\setup.exe\"");
  EXPECT_EQ(l.fault, u"");
  EXPECT_FALSE(l.PresetsSettings());
  // Unset, which differs from the bare switch: that one asks for the default wait.
  EXPECT_FALSE(l.waitForDeviceSeconds);
  EXPECT_FALSE(l.launch);

  EXPECT_EQ(ParseSetupCommandLine(u"setup.exe /waitfordevice").waitForDeviceSeconds, kDefaultDeviceWaitSeconds);
  // Zero is a value like any other here, though /hid=-1 and /waitfordevice=0 are faults.
  EXPECT_EQ(ParseSetupCommandLine(u"setup.exe /hid=0").hid, 0);
  EXPECT_EQ(ParseSetupCommandLine(u"setup.exe /showpanel=no").showPanel, false);
  // Presets without a silent switch make a run with settings too.
  EXPECT_TRUE(ParseSetupCommandLine(u"setup.exe /lang=Korean").PresetsSettings());
  EXPECT_FALSE(ParseSetupCommandLine(u"setup.exe /norestart").PresetsSettings());
}

// /D= takes the raw rest of the line, spaces included, and only trailing blanks are cut. A switch
// written after it becomes part of the folder: /d=C:\x /S installs to "C:\x /S" and leaves the
// level at Full. It counts only where an argument begins outside quotes.
TEST(SetupCommandLine, NsisFolderIsTheLastWord) {
  struct Case {
    std::u16string_view line;
    std::u16string_view folder;
    UiLevel ui;
  };
  const Case cases[] = {
      {u"setup.exe /S /D=C:\\Program Files\\Kiosk Touch", u"C:\\Program Files\\Kiosk Touch", UiLevel::Quiet},
      {u"setup.exe /S /D=C:\\x  ", u"C:\\x", UiLevel::Quiet},
      {u"setup.exe /d=C:\\x /S", u"C:\\x /S", UiLevel::Full},
      {u"setup.exe -D=C:\\x", u"C:\\x", UiLevel::Full},
      // The last /D= wins over an earlier /dir=.
      {u"setup.exe /dir=C:\\a /S /D=C:\\b", u"C:\\b", UiLevel::Quiet},
      // Inside quotes or inside another argument it is no NSIS folder.
      {u"setup.exe \"/log=C:\\x /D=y.log\" /dir=C:\\z", u"C:\\z", UiLevel::Full},
      {u"setup.exe /dir=C:\\a/D=b", u"C:\\a/D=b", UiLevel::Full},
  };
  for (const Case& c : cases) {
    const SetupCommandLine l = ParseSetupCommandLine(c.line);
    EXPECT_EQ(l.fault, u"") << N(c.line);
    EXPECT_EQ(l.installFolder, std::u16string(c.folder)) << N(c.line);
    // The level shows whether /S was read as a switch or swallowed by the folder.
    EXPECT_EQ(l.ui, c.ui) << N(c.line);
  }
}

// The counterpart of the refused log paths: a drive with a root, in either letter case and with
// either slash, or a network share.
TEST(SetupCommandLine, FullLogPaths) {
  for (std::u16string_view path : {u"C:\\logs\\setup.log", u"d:/setup.log", u"\\\\server\\logs\\setup.log"}) {
    const SetupCommandLine l = ParseSetupCommandLine(u"setup.exe \"/log=" + std::u16string(path) + u"\"");
    EXPECT_EQ(l.fault, u"") << N(path);
    EXPECT_EQ(l.log, std::u16string(path)) << N(path);
  }
}

// The command line first, then the settings file (here a file that presets every
// choice the other way), then the defaults.
TEST(SetupCommandLine, ComesBeforeTheSettings) {
  struct Case {
    std::u16string_view line;
    std::uint32_t language;
    bool license, panel, device;
    std::int32_t hid;
    std::uint32_t waitSeconds;
  };
  // Each row gives the settings after the line is applied over the file's 1031, false, true, true
  // and 2, so a column that differs from these was changed by a switch. /quiet accepts the license
  // and drops the device requirement; with /passive /waitfordevice=20 the license is accepted too,
  // but the device stays required, with 20 seconds to appear.
  const Case cases[] = {
      {u"setup.exe /lang=English", 1033, false, true, true, 2, 0},
      {u"setup.exe /showpanel=No /hid=0", 1031, false, false, true, 0, 0},
      {u"setup.exe /quiet", 1031, true, true, false, 2, 0},
      {u"setup.exe /passive /waitfordevice=20", 1031, true, true, true, 2, 20},
      {u"setup.exe /waitfordevice", 1031, false, true, true, 2, kDefaultDeviceWaitSeconds},
  };
  for (const Case& c : cases) {
    // The wait is not preset here, and rows without /waitfordevice expect it to be 0.
    SetupSettings s;
    s.languageId = 1031;
    s.licenseAccepted = false;
    s.showPanel = true;
    s.hid = 2;
    s.deviceRequired = true;
    ApplyCommandLine(ParseSetupCommandLine(c.line), s);
    EXPECT_EQ(s.languageId, c.language) << N(c.line);
    EXPECT_EQ(s.licenseAccepted, c.license) << N(c.line);
    EXPECT_EQ(s.showPanel, c.panel) << N(c.line);
    EXPECT_EQ(s.deviceRequired, c.device) << N(c.line);
    EXPECT_EQ(s.hid, c.hid) << N(c.line);
    EXPECT_EQ(s.deviceWaitSeconds, c.waitSeconds) << N(c.line);
  }
  // A file that skips the device is not made to wait by a silent switch.
  SetupSettings skip;
  skip.deviceRequired = false;
  ApplyCommandLine(ParseSetupCommandLine(u"setup.exe /S"), skip);
  EXPECT_FALSE(skip.deviceRequired);
}

// Walks the table the parser itself uses, so a switch added there without a line in the usage text
// fails here.
TEST(SetupCommandLine, UsageNamesEverySwitch) {
  const std::u16string usage = SetupUsage();
  for (const SwitchSpelling& s : SetupSwitches()) {
    std::u16string written = u"/" + std::u16string(s.name);
    // The usage writes the short spellings in the case their installers do.
    if (s.name == u"s") written = u"/S";
    EXPECT_NE(usage.find(written), std::u16string::npos) << N(written);
  }
  EXPECT_NE(usage.find(u"/D=PATH"), std::u16string::npos);
  // ...and the /lang= line every language's name.
  const std::size_t lang = usage.find(u"/lang=NAME");
  ASSERT_NE(lang, std::u16string::npos);
  // Cut at the line's end, so that a language named elsewhere in the text does not count.
  const std::u16string line = usage.substr(lang, usage.find(u"\r\n", lang) - lang);
  for (const Language& l : kLanguages)
    EXPECT_NE(line.find(std::u16string(l.settingsName.begin(), l.settingsName.end())), std::u16string::npos)
        << l.settingsName;
}

// The description gives what was understood, not what was typed: /qn becomes quiet, Italiano its
// English name and id, the bare /waitfordevice its default of 300 seconds, and /D= becomes /dir=.
// A zero that was given is still listed.
TEST(SetupCommandLine, Description) {
  EXPECT_EQ(DescribeCommandLine(ParseSetupCommandLine(u"setup.exe /qn /lang=Italiano /hid=0 /waitfordevice")),
            u"quiet, /lang=Italian (1040), /hid=0, /waitfordevice=300");
  EXPECT_EQ(DescribeCommandLine(ParseSetupCommandLine(u"setup.exe /silent /D=C:\\a b")), u"passive, /dir=C:\\a b");
}

}  // namespace
}  // namespace touch
