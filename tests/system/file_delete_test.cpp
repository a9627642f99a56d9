// Deleting an installed file now or at the next restart, against Wine's file system
// and its list of what the next restart deletes.
#include "system/file_delete.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text16.h"
#include "system/win_handles.h"
#include "win_test_support.h"

namespace touch {
namespace {

using test::PendingAtRestart;
using test::WriteTextFile;

// GetTempPathW ends its result with a backslash, so the name is appended as it is.
std::u16string TempPath(const char16_t* name) {
  wchar_t temp[MAX_PATH];
  EXPECT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  return U(temp) + name;
}

// Also true for a folder, which the second test relies on.
bool Exists(const std::u16string& path) { return GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES; }

TEST(FileDeleteTest, EachKindOfFile) {
  enum class Held { No, Shared, Exclusive };
  struct Case {
    const char16_t* name;
    bool readOnly;
    Held held;
    WhenHeld when;
    FileDeletion expected;
    // Whether the file is still there while the handle is open; a shared one is gone once it
    // closes.
    bool stays;
  };
  const Case cases[] = {
      {u"fd_plain.txt", false, Held::No, WhenHeld::DeleteAtRestart, FileDeletion::Deleted, false},
      {u"fd_readonly.txt", true, Held::No, WhenHeld::Leave, FileDeletion::Deleted, false},
      // Open with delete sharing, as a reader that lets go may be: the delete
      // succeeds and the file goes when the reader closes it.
      {u"fd_shared.txt", false, Held::Shared, WhenHeld::Leave, FileDeletion::Deleted, true},
      {u"fd_held.txt", false, Held::Exclusive, WhenHeld::DeleteAtRestart, FileDeletion::AtRestart, true},
      {u"fd_held_readonly.txt", true, Held::Exclusive, WhenHeld::DeleteAtRestart, FileDeletion::AtRestart, true},
      {u"fd_held_left.txt", false, Held::Exclusive, WhenHeld::Leave, FileDeletion::Failed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    const std::u16string path = TempPath(c.name);
    ASSERT_TRUE(WriteTextFile(path, "installed"));
    if (c.readOnly) {
      ASSERT_TRUE(SetFileAttributesW(W(path), FILE_ATTRIBUTE_READONLY));
    }
    UniqueFile holder;
    if (c.held != Held::No) {
      const DWORD share = c.held == Held::Shared ? FILE_SHARE_READ | FILE_SHARE_DELETE : 0;
      holder.reset(CreateFileW(W(path), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      // Stops here if the open failed, since the file would then be deleted as if nobody held it.
      ASSERT_TRUE(holder);
    }
    EXPECT_EQ(DeleteInstalledFile(path, c.when, {}), c.expected);
    // The bar ends an entry in the list, so a longer path that begins with this one does not
    // match.
    const bool pending = PendingAtRestart().find(path + u"|") != std::u16string::npos;
    EXPECT_EQ(pending, c.expected == FileDeletion::AtRestart);
    // Closing comes before the check: a file deleted while shared goes only with its last handle,
    // whereas an exclusively held one outlives the call.
    holder.reset();
    EXPECT_EQ(Exists(path), c.stays && c.held == Held::Exclusive);
    // DeleteFileW refuses a read-only file, so the attribute is cleared first; for files already
    // gone both calls just fail.
    SetFileAttributesW(W(path), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(W(path));
  }
}

TEST(FileDeleteTest, NothingThereAndAFolder) {
  EXPECT_EQ(DeleteInstalledFile(TempPath(u"fd_never_was.txt"), WhenHeld::DeleteAtRestart, {}), FileDeletion::Absent);
  const std::u16string folder = TempPath(u"fd_folder");
  ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr));
  // Even with deletion at restart allowed, a folder is refused here rather than queued.
  EXPECT_EQ(DeleteInstalledFile(folder, WhenHeld::DeleteAtRestart, {}), FileDeletion::Failed);
  EXPECT_TRUE(Exists(folder));
  EXPECT_TRUE(RemoveFolderAtRestart(folder));
  EXPECT_NE(PendingAtRestart().find(folder + u"|"), std::u16string::npos);
  // No restart comes during the test, so the folder is removed by hand.
  RemoveDirectoryW(W(folder));
}

}  // namespace
}  // namespace touch
