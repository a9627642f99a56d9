/*
 * Checks how a packaged file or directory gets its path on disk: extraction root, then directory
 * if there is one, then name, joined by backslashes. The result may have at most 259 characters,
 * and a refused call leaves the output string alone.
 */
#include "core/disk_path.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

TEST(DiskPathOf, JoinsRootDirectoryAndNameWithinTheLimit) {
  PackageTree tree;
  tree.extractionRoot = u"C:\\Program Files\\Maker\\Product";
  PackageDir dir;
  dir.name = u"drivers\\x64";
  PackageFile inDir{u"install.bat", 0, nullptr, &dir, &tree};
  PackageFile atRoot{u"panel.exe", 0, nullptr, nullptr, &tree};

  std::u16string out;
  ASSERT_TRUE(DiskPathOf(inDir, out));
  EXPECT_EQ(out, u"C:\\Program Files\\Maker\\Product\\drivers\\x64\\install.bat");
  ASSERT_TRUE(DiskPathOf(atRoot, out));
  EXPECT_EQ(out, u"C:\\Program Files\\Maker\\Product\\panel.exe");
  ASSERT_TRUE(DiskPathOf(tree, dir, out));
  EXPECT_EQ(out, u"C:\\Program Files\\Maker\\Product\\drivers\\x64");

  // 259 characters fit; one more is refused and never cut.
  const std::size_t room = 259 - tree.extractionRoot.size() - 1;
  // The root has 30 characters and the separator takes one, so 228 remain for the name: 30 + 1 +
  // 228 = 259.
  PackageFile exact{std::u16string(room, u'f'), 0, nullptr, nullptr, &tree};
  ASSERT_TRUE(DiskPathOf(exact, out));
  EXPECT_EQ(out.size(), 259u);
  out = u"unchanged";
  PackageFile over{std::u16string(room + 1, u'f'), 0, nullptr, nullptr, &tree};
  EXPECT_FALSE(DiskPathOf(over, out));
  dir.name = std::u16string(room + 1, u'd');
  EXPECT_FALSE(DiskPathOf(tree, dir, out));
  // The file's own name is short, but it points to the directory just renamed.
  EXPECT_FALSE(DiskPathOf(inDir, out));
  // Without a tree there is no root to start from.
  PackageFile orphan{u"x", 0, nullptr, nullptr, nullptr};
  EXPECT_FALSE(DiskPathOf(orphan, out));
  EXPECT_EQ(out, u"unchanged");
}

}  // namespace
}  // namespace touch
