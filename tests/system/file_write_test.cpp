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

// A handle that cannot write: false, and the system's reason.
TEST(FileWriteTest, FailsWithTheSystemsError) {
  const std::u16string path = TempFile(u"file_write_readonly.bin");
  ASSERT_TRUE(WriteTextFile(path, "x"));
  UniqueFile in(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  ASSERT_TRUE(in);
  const std::vector<std::uint8_t> bytes(kWritePiece + 1, 7);
  EXPECT_FALSE(WriteWhole(in.get(), bytes.data(), bytes.size()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  in.reset();
  DeleteFileW(W(path));
}

}  // namespace
}  // namespace touch
