// Undoing single records under Wine: what the rollback reports and pauses, which
// pass acts on a record, and the registry key rule.
#include "removal/undo_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/text16.h"
#include "system/win_handles.h"

namespace touch {
namespace {

// Gives each test its own directory under the temp path and one shared list, `events_`, into which
// both callbacks write. As reports and pauses land in the same list, a comparison also checks
// their order, such as a status before its pause. CreateDirectoryW fails on an existing name, so a
// test starts only with a fresh directory.
class UndoRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = U(temp) + u"undo_" + std::u16string(name, name + std::strlen(name));
    ASSERT_TRUE(CreateDirectoryW(W(dir_), nullptr));
    hooks_.status = [this](std::uint32_t code, std::u16string_view text) {
      // The code becomes one character by adding it to u'0', which is a digit only for 0 to 9:
      // code 5 with an empty text gives "status 5 ", trailing space included.
      events_.emplace_back(u"status " + std::u16string(1, u'0' + code) + u" " + std::u16string(text));
    };
    hooks_.pause = [this](std::uint32_t ms) { events_.push_back(u"pause " + Number(ms)); };
  }
  static std::u16string Number(std::uint32_t v) {
    std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
  }
  std::u16string Path(std::u16string_view name) const { return dir_ + u"\\" + std::u16string(name); }
  void Touch(const std::u16string& path, const std::string& text = "x") const {
    // The handle is opened without sharing and closes when `f` leaves scope, so a record undone
    // after Touch returns can delete the file.
    UniqueFile f(
        CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(f);
    DWORD done;
    WriteFile(f.get(), text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
  }
  static bool Exists(const std::u16string& path) {
    return GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES;
  }
  // Builds the record through the log's own append function, so a test uses the payload layout the
  // installer's log has. The record is returned by value because `log` ends with this call.
  static LogRecord Text(std::uint8_t type, std::u16string_view text) {
    InstallLog log;
    AppendLogText(log, type, text);
    return log.records[0];
  }
  static LogRecord Key(std::uint32_t root, std::u16string_view subKey) {
    InstallLog log;
    AppendLogRegistryKey(log, root, subKey);
    return log.records[0];
  }

  std::u16string dir_;
  UndoHooks hooks_;
  std::vector<std::u16string> events_;
};

TEST_F(UndoRecordTest, RollbackReportsAndPausesPerTheRuleTable) {
  const std::u16string file = Path(u"panel.exe");
  Touch(file);
  const std::u16string marker = Path(u"batch runs.txt");
  const std::u16string batch = Path(u"uninstall.bat");
  // The batch appends with >> instead of overwriting, so every run leaves its own "ran" line in
  // the marker file.
  Touch(batch, "@echo off\r\necho ran>>\"" + ToUtf8(marker) + "\"\r\n");
  const std::u16string link = Path(u"Touch Panel");
  Touch(link + u".lnk");

  struct Case {
    LogRecord record;
    std::vector<std::u16string> events;
  };
  // A row pairs a record with the exact events its rollback yields. The service row shows that a
  // full path is reported by its leaf without the extension: nosuchsvc.exe becomes nosuchsvc. The
  // shortcut row records the path without ".lnk" and expects no event, so its effect shows only in
  // the file checks after the loop.
  const Case cases[] = {
      {Text(LogFile, file), {u"status 1 " + file}},
      {Text(LogDriverUninstall, batch), {u"status 5 " + batch, u"pause 500"}},
      {Text(LogDriverUninstall, u""), {u"status 5 ", u"pause 500"}},
      {Text(LogService, u"C:\\Program Files\\M\\P\\nosuchsvc.exe"), {u"status 6 nosuchsvc"}},
      {Text(LogDesktopShortcut, link), {}},
      {Text(LogServiceStarted, u"nosuchsvc"), {}},
      {LogRecord{LogFile, {'x', 0}}, {}},  // no terminator: skipped
      {LogRecord{5, {0, 0}}, {}},
      {LogRecord{200, {}}, {}},
  };
  for (const auto& c : cases) {
    // Without clearing, the events of earlier rows would be compared again with this one.
    events_.clear();
    UndoLogRecord(c.record, UndoPass::Rollback, hooks_, {});
    EXPECT_EQ(events_, c.events) << int(c.record.type);
  }
  EXPECT_FALSE(Exists(file));
  EXPECT_FALSE(Exists(link + u".lnk"));
  UniqueFile runs(CreateFileW(W(marker), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  // One byte less than the zeroed buffer is read, so the text stays terminated. A second run would
  // give 10 bytes, which still fit into the 15 read and would fail the comparison.
  char buf[16] = {};
  DWORD got = 0;
  ASSERT_TRUE(runs);
  ReadFile(runs.get(), buf, sizeof buf - 1, &got, nullptr);
  EXPECT_STREQ(buf, "ran\r\n");  // the empty batch ran nothing
}

TEST_F(UndoRecordTest, EachPassActsOnlyOnItsOwnRecords) {
  struct Case {
    const char* what;
    std::uint8_t type;
    UndoPass pass;
    bool gone;
  };
  const Case cases[] = {
      {"stop pass keeps a file", LogFile, UndoPass::RemovalStop, false},
      {"delete pass deletes a file", LogFile, UndoPass::RemovalDelete, true},
      {"rollback deletes a file", LogFile, UndoPass::Rollback, true},
      {"stop pass keeps a system file", LogSystemFile, UndoPass::RemovalStop, false},
      {"delete pass deletes a system file", LogSystemFile, UndoPass::RemovalDelete, true},
      {"a started-service record deletes nothing", LogServiceStarted, UndoPass::RemovalDelete, false},
  };
  for (const auto& c : cases) {
    // All rows use the same path. Touch creates with CREATE_ALWAYS, so a file kept by the previous
    // row is simply replaced.
    const std::u16string file = Path(u"data.bin");
    Touch(file);
    // The hooks are default-constructed even for the rollback row: deleting must work without the
    // fixture's callbacks.
    UndoLogRecord(Text(c.type, file), c.pass, UndoHooks{}, {});
    EXPECT_EQ(!Exists(file), c.gone) << c.what;
    EXPECT_TRUE(events_.empty()) << c.what;  // only the rollback reports
  }

  // A folder goes only when it is empty.
  const std::u16string folder = Path(u"Start Menu Folder");
  ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr));
  Touch(folder + u"\\foreign.lnk");
  UndoLogRecord(Text(LogFolder, folder), UndoPass::RemovalDelete, UndoHooks{}, {});
  EXPECT_TRUE(Exists(folder));
  // Once the foreign file is gone the same record succeeds, this time in the rollback, so both
  // passes are seen to remove a folder.
  DeleteFileW(W(folder + u"\\foreign.lnk"));
  UndoLogRecord(Text(LogFolder, folder), UndoPass::Rollback, hooks_, {});
  EXPECT_FALSE(Exists(folder));
}

// A shortcut's saving cut short by a kill leaves its unfinished file (a fresh name
// of "~", 16 hexadecimal digits and ".tmp") in the recorded folder: that file goes
// with the folder. A file of any other name keeps the folder, itself untouched.
TEST_F(UndoRecordTest, AFolderGoesWithTheUnfinishedFileOfAShortcutCutShort) {
  const std::u16string folder = Path(u"Menu Folder");
  ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr));
  const std::u16string unfinished = folder + u"\\~0123456789abcdef.tmp";
  // Each name breaks the pattern in one way: upper-case digits, 15 digits, 17 digits, a "g" among
  // the digits, and a first character other than "~".
  const char16_t* foreign[] = {u"~FEDCBA9876543210.tmp", u"~0123456789abcde.tmp", u"~0123456789abcdefa.tmp",
                               u"~0123456789abcdeg.tmp", u"x0123456789abcdef.tmp"};
  for (const char16_t* name : foreign) {
    SCOPED_TRACE(ToUtf8(name));
    // Created anew in each round, because undoing the record deletes it even when the foreign file
    // keeps the folder.
    Touch(unfinished);
    Touch(folder + u"\\" + name);
    UndoLogRecord(Text(LogFolder, folder), UndoPass::RemovalDelete, UndoHooks{}, {});
    EXPECT_FALSE(Exists(unfinished));
    EXPECT_TRUE(Exists(folder + u"\\" + name));
    // Each round must start with a single foreign name, and after the last round the folder must
    // be empty for the final case below.
    DeleteFileW(W(folder + u"\\" + name));
  }
  Touch(unfinished);
  UndoLogRecord(Text(LogFolder, folder), UndoPass::Rollback, hooks_, {});
  EXPECT_FALSE(Exists(folder));
}

TEST_F(UndoRecordTest, RegistryKeyRecordsDeleteExactlyTheirLeaf) {
  // RegCreateKeyExW also creates missing parents, so the first call brings Software\UndoTest into
  // being. ASSERT_EQ needs a function returning void, which this lambda is.
  auto make = [](const wchar_t* path) {
    UniqueKey key;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
        ERROR_SUCCESS);
  };
  auto exists = [](const wchar_t* path) {
    UniqueKey key;
    return RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, key.put()) == ERROR_SUCCESS;
  };
  make(L"Software\\UndoTest\\Orvanel.V5");
  // The neighbour that would be deleted by mistake if "Orvanel.V5" lost its part from the dot on.
  make(L"Software\\UndoTest\\Orvanel");
  make(L"UndoTestTop");
  make(L"Software\\UndoTest\\Kept");

  // A dotted leaf is deleted under its whole name, not cut at the dot.
  UndoLogRecord(Key(0x80000001u, u"Software\\UndoTest\\Orvanel.V5"), UndoPass::RemovalDelete, UndoHooks{}, {});
  EXPECT_FALSE(exists(L"Software\\UndoTest\\Orvanel.V5"));
  EXPECT_TRUE(exists(L"Software\\UndoTest\\Orvanel"));
  // A key right below the root.
  UndoLogRecord(Key(0x80000001u, u"UndoTestTop"), UndoPass::Rollback, hooks_, {});
  EXPECT_FALSE(exists(L"UndoTestTop"));
  // Only predefined roots; the stop pass leaves keys alone; an empty leaf names nothing.
  UndoLogRecord(Key(0x00000010u, u"Software\\UndoTest\\Kept"), UndoPass::RemovalDelete, UndoHooks{}, {});
  UndoLogRecord(Key(0x80000001u, u"Software\\UndoTest\\Kept"), UndoPass::RemovalStop, UndoHooks{}, {});
  UndoLogRecord(Key(0x80000001u, u"Software\\UndoTest\\Kept\\"), UndoPass::RemovalDelete, UndoHooks{}, {});
  // One check covers the three calls above: root 0x10 is not predefined, the stop pass does not
  // delete keys, and the trailing backslash leaves an empty leaf, which must not fall back to
  // Kept.
  EXPECT_TRUE(exists(L"Software\\UndoTest\\Kept"));
  // The rollback of UndoTestTop ran with the recording hooks, so this shows that deleting a key is
  // silent even there.
  EXPECT_TRUE(events_.empty());
  // RegDeleteKeyW refuses a key that has subkeys, so the children go before their parent.
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\UndoTest\\Kept");
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\UndoTest\\Orvanel");
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\UndoTest");
}

}  // namespace
}  // namespace touch
