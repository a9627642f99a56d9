// The install folder's checks against Wine's file system, below a folder of
// their own in the prefix's temporary folder. Wine cannot show a folder that an
// elevated program may not write to (it enforces no security, and these tests
// run as root): the not-writable answer is the same test of a file made in the
// folder, which a read-only drive fails on Windows.
#include "system/folder_check.h"

#include <gtest/gtest.h>

#include <string>

#include "system/folder_ops.h"
#include "system/win_handles.h"

namespace touch {
namespace {

std::u16string Temp() {
  wchar_t temp[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  std::u16string t = U(temp, n);
  if (!t.empty() && t.back() == u'\\') t.pop_back();
  return t;
}

// A drive letter that names no drive.
std::u16string MissingDrive() {
  const DWORD drives = GetLogicalDrives();
  for (int i = 25; i >= 3; --i)
    if ((drives & (1u << i)) == 0) return std::u16string(1, static_cast<char16_t>(u'A' + i)) + u":";
  return {};
}

int EntriesIn(const std::u16string& folder) {
  WIN32_FIND_DATAW data;
  UniqueFind find(FindFirstFileW(W(folder + u"\\*"), &data));
  int n = 0;
  if (!find) return 0;
  do {
    if (data.cFileName[0] != L'.') ++n;
  } while (FindNextFileW(find.get(), &data));
  return n;
}

TEST(FolderCheck, WhatCanTakeTheInstallation) {
  const std::u16string root = Temp() + u"\\folder_check";
  ASSERT_TRUE(CreateDirectoryW(W(root), nullptr));
  {
    UniqueFile f(CreateFileW(W(root + u"\\afile"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(f);
  }
  const std::u16string missing = MissingDrive();
  ASSERT_FALSE(missing.empty());
  struct Case {
    std::u16string folder;
    FolderProblem expected;
  } const cases[] = {
      {root, FolderProblem::None},                              // exists and takes files
      {root + u"\\new", FolderProblem::None},                   // can be created below it
      {root + u"\\new\\deeper\\still", FolderProblem::None},    // several levels
      {root + u"\\afile", FolderProblem::CannotCreate},         // a file where the folder would be
      {root + u"\\afile\\sub", FolderProblem::CannotCreate},    // a file on the way
      {missing + u"\\Programs", FolderProblem::NotLocalFixed},  // a drive that does not exist
      {missing, FolderProblem::NotLocalFixed},
      {u"C:", FolderProblem::None},                             // a drive's root
  };
  for (const Case& c : cases) EXPECT_EQ(CheckInstallFolder(c.folder), c.expected) << std::string(c.folder.begin(), c.folder.end());
  // Nothing was left behind: no folder made, no test file kept.
  EXPECT_EQ(EntriesIn(root), 1);
  EXPECT_EQ(GetFileAttributesW(W(root + u"\\new")), INVALID_FILE_ATTRIBUTES);
  DeleteFolderTree(root);
}

TEST(FolderCheck, FreeSpaceOfTheDriveEvenBelowAMissingFolder) {
  std::uint64_t bytes = 0;
  EXPECT_TRUE(FreeBytesAt(Temp() + u"\\no\\such\\folder", bytes));
  EXPECT_GT(bytes, 0u);
  std::uint64_t root = 0;
  EXPECT_TRUE(FreeBytesAt(u"C:", root));
  EXPECT_NEAR(static_cast<double>(root), static_cast<double>(bytes), 64.0 * 1024 * 1024) << "the same drive";
  EXPECT_FALSE(FreeBytesAt(MissingDrive() + u"\\x", bytes));
}

}  // namespace
}  // namespace touch
