// Writing a file's bytes piece by piece, against Wine's file system.
#include "system/file_write.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/win_handles.h"
#include "win_test_support.h"

namespace touch {
namespace {

using test::ReadTextFile;
using test::WriteTextFile;

std::u16string TempFile(const char16_t* name) {
  wchar_t temp[MAX_PATH];
  EXPECT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  return U(temp) + name;
}

// Every byte arrives, in order, whatever the size is against the piece.
TEST(FileWriteTest, WritesEverySizeWhole) {
  const std::u16string path = TempFile(u"file_write_sizes.bin");
  for (std::size_t size : {std::size_t(0), std::size_t(1), kWritePiece - 1, kWritePiece, kWritePiece + 1,
                           2 * kWritePiece + 3}) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + i / 4096);
    {
      UniqueFile out(CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_TRUE(out);
      EXPECT_TRUE(WriteWhole(out.get(), bytes.data(), size)) << size;
    }
    std::string back;
    ASSERT_TRUE(ReadTextFile(path, back)) << size;
    EXPECT_EQ(back, std::string(bytes.begin(), bytes.end())) << size;
  }
  DeleteFileW(W(path));
}

// A handle that cannot write: a failure with the system's reason.
TEST(FileWriteTest, FailsWithTheSystemsError) {
  const std::u16string path = TempFile(u"file_write_readonly.bin");
  ASSERT_TRUE(WriteTextFile(path, "x"));
  UniqueFile in(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  ASSERT_TRUE(in);
  const std::vector<std::uint8_t> bytes(kWritePiece + 1, 7);
  const Result result = WriteWhole(in.get(), bytes.data(), bytes.size());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  in.reset();
  DeleteFileW(W(path));
}

// Making a file: what each way of creating it leaves where a file is already
// there, where none can be made, and where the contents are missing; the second
// helper never leaves a file it could not fill.
TEST(FileWriteTest, MakingAFileLeavesWholeFilesOnly) {
  const std::u16string path = TempFile(u"file_write_make.bin");
  const std::uint8_t bytes[] = {'n', 'e', 'w'};
  struct Case {
    const char* what;
    const char* before;  // the file's contents before, or null for none
    const std::uint8_t* data;
    std::size_t size;
    DWORD creation;
    FileWrite state;      // WriteFileBytes
    DWORD error;
    const char* after;    // WriteFileBytes leaves this, or null for no file
    const char* whole;    // WriteWholeOrNothing leaves this, or null for no file
  };
  const Case cases[] = {
      {"a new file", nullptr, bytes, 3, CREATE_NEW, FileWrite::Written, 0, "new", "new"},
      {"an empty file", nullptr, nullptr, 0, CREATE_NEW, FileWrite::Written, 0, "", ""},
      {"one already there, new only", "old", bytes, 3, CREATE_NEW, FileWrite::NotCreated, ERROR_FILE_EXISTS, "old",
       "old"},
      {"one already there, replaced", "old", bytes, 3, CREATE_ALWAYS, FileWrite::Written, 0, "new", "new"},
      {"contents missing", nullptr, nullptr, 3, CREATE_ALWAYS, FileWrite::Partial, 0, "", nullptr},
  };
  for (const Case& c : cases) {
    for (bool whole : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (whole ? ", whole or nothing" : ""));
      DeleteFileW(W(path));
      if (c.before) ASSERT_TRUE(WriteTextFile(path, c.before));
      DWORD error = 0;
      if (whole) {
        const Result result = WriteWholeOrNothing(path, {}, c.data, c.size, c.creation);
        EXPECT_EQ(result.ok, c.state == FileWrite::Written);
        error = result.error;
      } else {
        const FileWriteOutcome outcome = WriteFileBytes(path, {}, c.data, c.size, c.creation);
        EXPECT_EQ(outcome.state, c.state);
        error = outcome.error;
      }
      EXPECT_EQ(error, c.error);
      const char* expected = whole ? c.whole : c.after;
      std::string back;
      EXPECT_EQ(ReadTextFile(path, back), expected != nullptr);
      if (expected) EXPECT_EQ(back, expected);
    }
  }
  DeleteFileW(W(path));
  // A folder that does not exist: nothing made, and the system says why.
  const FileWriteOutcome outcome =
      WriteFileBytes(u"C:\\no such folder here\\x.bin", {}, bytes, 3, CREATE_ALWAYS);
  EXPECT_EQ(outcome.state, FileWrite::NotCreated);
  EXPECT_EQ(outcome.error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
}  // namespace touch
