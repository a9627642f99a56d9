/*
 * Checks the text that tells the user how much room an installation needs and how much there is,
 * and the sum of file sizes behind such a figure.
 */
#include "core/disk_space.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

// Tenths are cut, not rounded, so 12.3 MB starts only at 12897485 bytes, the first whole number
// above 12.3 * 1048576 = 12897484.8.
TEST(DiskSpace, SizesInBinaryUnitsRoundedDown) {
  struct Case {
    std::uint64_t bytes;
    std::u16string text;
  } const cases[] = {
      {0, u"0 bytes"},
      {1023, u"1023 bytes"},
      {1024, u"1.0 KB"},
      {1535, u"1.4 KB"},  // 1.499: never rounded up
      {1536, u"1.5 KB"},
      {1024 * 1024 - 1, u"1023.9 KB"},
      {1024 * 1024, u"1.0 MB"},
      {12897484, u"12.2 MB"},  // 12.2999...
      {12897485, u"12.3 MB"},
      {std::uint64_t{40} << 30, u"40.0 GB"},
      {(std::uint64_t{3} << 40) + (std::uint64_t{1} << 39), u"3.5 TB"},
      {std::uint64_t{5000} << 40, u"5000.0 TB"},  // no unit above TB
  };
  for (const Case& c : cases) EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
}

TEST(DiskSpace, TheLineUnderTheTarget) {
  const std::uint64_t free = std::uint64_t{3} << 30;
  EXPECT_EQ(SpaceLine(u"Space required: ", 2048, u"Space available: ", &free),
            u"Space required: 2.0 KB   Space available: 3.0 GB");
  // A null pointer stands for free space that is not known; the separator goes with the second
  // half.
  EXPECT_EQ(SpaceLine(u"Space required: ", 2048, u"Space available: ", nullptr), u"Space required: 2.0 KB");
}

TEST(DiskSpace, PayloadIsEveryFilesBytes) {
  PackageTree tree;
  for (std::uint32_t size : {10u, 0u, 4096u}) {
    auto f = std::make_unique<PackageFile>();
    f->size = size;
    tree.allFiles.push_back(std::move(f));
  }
  // 10 + 0 + 4096; an empty file adds nothing.
  EXPECT_EQ(PayloadBytes(tree), 4106u);
  EXPECT_EQ(PayloadBytes(PackageTree{}), 0u);
}

}  // namespace
}  // namespace touch
