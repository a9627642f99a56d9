// Where a run log may be opened, under Wine: one table of targets an elevated run
// may be pointed at. A Unix link stands for the file link a user makes on
// Windows; whatever a row does, the file a link leads to keeps its bytes.
#include "system/run_log_file.h"

#include <gtest/gtest.h>

#include <string>

#include "system/folder_ops.h"
#include "win_test_support.h"

namespace touch {
namespace {

using test::MakeFolders;
using test::MakeLink;
using test::ReadTextFile;
using test::WriteTextFile;

TEST(RunLogFileTest, OnlyARegularFileOfItsOwnOnALocalDriveIsWritten) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::u16string root = U(temp) + u"run_log_file_test";
  MakeFolders(root + u"\\logs");
  const std::u16string hosts = root + u"\\hosts";
  ASSERT_TRUE(WriteTextFile(hosts, "127.0.0.1 localhost\r\n"));
  ASSERT_TRUE(WriteTextFile(root + u"\\logs\\earlier.log", "earlier line\r\n"));
  ASSERT_TRUE(MakeLink(root + u"\\logs\\linked.log", hosts));
  ASSERT_TRUE(CreateHardLinkW(W(root + u"\\logs\\second-name.log"), W(hosts), nullptr));

  struct Case {
    const char* what;
    std::u16string path;
    bool opened;
  };
  const Case cases[] = {
      {"a new file", root + u"\\logs\\new.log", true},
      // The drive's root is a folder like any other (its final path alone ends
      // in a backslash).
      {"a new file at the drive's root", u"C:\\run_log_file_test.log", true},
      {"an existing log: appended to", root + u"\\logs\\earlier.log", true},
      {"a link to another file", root + u"\\logs\\linked.log", false},
      {"a second name of another file", root + u"\\logs\\second-name.log", false},
      {"a folder", root + u"\\logs", false},
      {"a device", u"C:\\NUL", false},
      {"a share", u"\\\\server\\share\\setup.log", false},
      {"a device path", u"\\\\.\\C:\\setup.log", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string why;
    std::shared_ptr<RunLogFile> log = RunLogFile::Open(c.path, &why);
    EXPECT_EQ(static_cast<bool>(log), c.opened) << std::string(why.begin(), why.end());
    if (log) log->Write(u"a line");
    if (!c.opened) EXPECT_FALSE(why.empty());
  }
  std::string text;
  ASSERT_TRUE(ReadTextFile(hosts, text));
  EXPECT_EQ(text, "127.0.0.1 localhost\r\n") << "a log was written through a link";
  ASSERT_TRUE(ReadTextFile(root + u"\\logs\\earlier.log", text));
  EXPECT_EQ(text.rfind("earlier line\r\n", 0), 0u) << "an existing log lost its lines";
  EXPECT_NE(text.find("  a line\r\n"), std::string::npos);
  ASSERT_TRUE(ReadTextFile(u"C:\\run_log_file_test.log", text));
  EXPECT_NE(text.find("  a line\r\n"), std::string::npos);
  DeleteFileW(L"C:\\run_log_file_test.log");
  DeleteFolderTree(root);
}

TEST(RunLogFileTest, TheSettingsNameOnlyAFileInTheAdministratorsFolder) {
  std::u16string folder, path, why;
  ASSERT_TRUE(RunLogFolder(folder));
  EXPECT_NE(folder.find(u"\\Temp\\OrvanelV5"), std::u16string::npos);
  EXPECT_TRUE(OpenRunLog(RunLogRequest::SettingsName, u"settings-name.log", &why, &path));
  EXPECT_EQ(path, folder + u"\\settings-name.log");
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::u16string full = U(temp) + u"command-line.log";
  EXPECT_FALSE(OpenRunLog(RunLogRequest::SettingsName, full, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(OpenRunLog(RunLogRequest::CommandLinePath, full, &why, &path));
  EXPECT_EQ(path, full);
  DeleteFileW(W(full));
  DeleteFileW(W(folder + u"\\settings-name.log"));
}

}  // namespace
}  // namespace touch
