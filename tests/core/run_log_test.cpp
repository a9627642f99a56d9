// The texts of the run log: one line per event whatever the event holds, the log
// file's place, and how records, settings and errors read in it.
#include "core/run_log.h"

#include <gtest/gtest.h>

#include <string>

#include "core/exit_code.h"
#include "core/install_log.h"

namespace touch {
namespace {

TEST(RunLog, EveryEventIsOneTimeStampedUtf8Line) {
  const LocalTime t{2026, 3, 7, 9, 5, 2, 45};
  EXPECT_EQ(FormatRunLogLine(t, u"file C:\\x: done"), "2026-03-07 09:05:02.045  file C:\\x: done\r\n");
  // Text of any script in UTF-8; a surrogate pair is one character.
  EXPECT_EQ(FormatRunLogLine(t, u"Caf\u00e9 \u4e2d \U0001F600"),
            "2026-03-07 09:05:02.045  Caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80\r\n");
  // A line break inside an event (a system text, a file name) cannot start a line.
  EXPECT_EQ(FormatRunLogLine(t, u"a\r\nb\nc"), "2026-03-07 09:05:02.045  a  b c\r\n");
  EXPECT_EQ(FormatRunLogLine(t, u""), "2026-03-07 09:05:02.045  \r\n");
}

TEST(RunLog, SettingsNameTheLogCommandLinePlacesIt) {
  const std::u16string admin = u"C:\\Windows\\Temp\\OrvanelV5";
  const auto settings = RunLogRequest::SettingsName;
  const auto command = RunLogRequest::CommandLinePath;
  struct Case {
    RunLogRequest request;
    std::u16string text;
    bool ok;
    std::u16string path;
  };
  const Case cases[] = {
      // A plain name goes into the administrators' folder, whoever asks.
      {settings, u"setup.log", true, admin + u"\\setup.log"},
      {settings, u"setup run.log", true, admin + u"\\setup run.log"},
      {command, u"uninstall.log", true, admin + u"\\uninstall.log"},
      // The settings file cannot place the log anywhere else.
      {settings, u"C:\\Windows\\win.ini", false, u"unchanged"},
      {settings, u"logs\\setup.log", false, u"unchanged"},
      {settings, u"..\\setup.log", false, u"unchanged"},
      {settings, u"\\\\server\\share\\setup.log", false, u"unchanged"},
      {settings, u"\\logs\\setup.log", false, u"unchanged"},
      {settings, u"CON", false, u"unchanged"},
      {settings, u"setup.log:stream", false, u"unchanged"},
      // The command line may, on a local drive only, in the normal form.
      {command, u"D:\\logs\\setup.log", true, u"D:\\logs\\setup.log"},
      {command, u"D:/logs/./x/../setup.log", true, u"D:\\logs\\setup.log"},
      {command, u"\\\\server\\share\\setup.log", false, u"unchanged"},
      {command, u"\\\\.\\COM1", false, u"unchanged"},
      {command, u"\\\\?\\C:\\x.log", false, u"unchanged"},
      {command, u"D:\\logs\\NUL", false, u"unchanged"},
      {command, u"D:\\", false, u"unchanged"},
      {command, u"logs\\setup.log", false, u"unchanged"},
      {command, u"", false, u"unchanged"},
      // 259 characters in all fit; one more would have to be cut.
      {settings, std::u16string(259 - 26, u'n'), true, admin + u"\\" + std::u16string(233, u'n')},
      {settings, std::u16string(259 - 25, u'n'), false, u"unchanged"},
      {command, u"D:\\" + std::u16string(257, u'n'), false, u"unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    std::u16string out = u"unchanged";
    EXPECT_EQ(ResolveRunLogPath(c.request, admin, c.text, out), c.ok);
    EXPECT_EQ(out, c.path);
  }
  // Without the administrators' folder a name has nowhere to go.
  std::u16string out;
  EXPECT_FALSE(ResolveRunLogPath(settings, u"", u"setup.log", out));
}

LogRecord Record(std::uint8_t type, std::u16string_view text) {
  InstallLog log;
  AppendLogText(log, type, text);
  return log.records.front();
}

TEST(RunLog, RecordsReadByTypeNameAndPayload) {
  InstallLog keys;
  AppendLogRegistryKey(keys, 0x80000002u, u"SOFTWARE\\OrvanelV5");
  AppendLogRegistryKey(keys, 0x12345678u, u"Odd");
  AppendLogRecord(keys, LogRegistryKey, "\x02\x00", 2);
  AppendLogRecord(keys, LogFile, "\x41\x00", 2);  // no terminator
  struct Case {
    LogRecord record;
    std::u16string text;
  };
  const Case cases[] = {
      {Record(LogFile, u"C:\\P\\panel.exe"), u"LogFile C:\\P\\panel.exe"},
      {Record(LogDriverUninstall, u""), u"LogDriverUninstall"},
      {Record(LogAutoStart, u"\"C:\\P\\panel.exe\" -h"), u"LogAutoStart \"C:\\P\\panel.exe\" -h"},
      {Record(200, u"x"), u"type 200 (4 bytes)"},
      {keys.records[0], u"LogRegistryKey HKLM\\SOFTWARE\\OrvanelV5"},
      {keys.records[1], u"LogRegistryKey root 305419896\\Odd"},
      {keys.records[2], u"LogRegistryKey (malformed)"},
      {keys.records[3], u"LogFile (2 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeLogRecord(c.record), c.text);
}

TEST(RunLog, SettingsErrorsAndExitCodesReadAsAnAdministratorNeedsThem) {
  SetupSettings s;
  s.languageId = 1042;
  s.licenseAccepted = true;
  s.hid = -3;
  s.path = u"D:\\Apps";
  EXPECT_EQ(DescribeSettings(s),
            u"language Korean (1042), license accepted, panel hidden, HID -3, base folder D:\\Apps");
  s.hid = INT32_MIN;
  EXPECT_NE(DescribeSettings(s).find(u"HID -2147483648,"), std::u16string::npos);
  EXPECT_EQ(DescribeLanguage(1036), u"1036");

  // The system's text loses its line end; without one the number stands alone.
  EXPECT_EQ(DescribeError(32, u"Sharing violation.\r\n"), u"32: Sharing violation.");
  EXPECT_EQ(DescribeError(5, u" \r\n"), u"5");
  EXPECT_EQ(DescribeError(0xFFFFFFFFu, u""), u"4294967295");

  EXPECT_EQ(std::u16string(ExitCodeMeaning(kExitInstalled)), u"the product was installed");
  EXPECT_EQ(std::u16string(ExitCodeMeaning(kExitFailed)), u"the installation failed and was rolled back");
  EXPECT_EQ(std::u16string(ExitCodeMeaning(kExitUserCancelled)),
            u"the user ended the program or cancelled the installation");
  EXPECT_EQ(std::u16string(ExitCodeMeaning(7)), u"unknown exit code");
}

}  // namespace
}  // namespace touch
