/*
 * Pins down when a path counts as lying inside a folder, through a table of pairs run by one loop,
 * and when two spellings name the same folder.
 */
#include "core/path_scope.h"

#include <gtest/gtest.h>

#include <string>

namespace touch {
namespace {

TEST(LiesBelow, OnlyPathsStrictlyInsideTheFolder) {
  struct Case {
    std::u16string path, folder;
    bool below;
  };
  // A shared prefix is not enough: TouchOther begins with Touch, but no backslash follows the
  // folder's name there, so the path is outside.
  const Case cases[] = {
      {u"C:\\Apps\\Touch\\a.exe", u"C:\\Apps\\Touch", true},
      {u"C:\\Apps\\Touch\\sub\\b", u"C:\\Apps\\Touch\\", true},
      {u"c:\\apps\\TOUCH\\a", u"C:\\Apps\\Touch", true},
      {u"C:\\x", u"C:\\", true},
      {u"C:\\x", u"C:", true},
      {u"C:\\Apps\\Touch", u"C:\\Apps\\Touch", false},     // the folder itself
      {u"C:\\Apps\\Touch\\", u"C:\\Apps\\Touch", false},
      {u"C:\\Apps\\TouchOther\\a", u"C:\\Apps\\Touch", false},
      {u"C:\\Apps", u"C:\\Apps\\Touch", false},
      {u"D:\\Apps\\Touch\\a", u"C:\\Apps\\Touch", false},
      {u"\\\\?\\C:\\Apps\\Touch\\a", u"C:\\Apps\\Touch", false},
      {u"C:\\Caf\u00c9\\a", u"C:\\Caf\u00e9", false},       // only ASCII letters fold
      {u"C:\\a", u"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LiesBelow(c.path, c.folder), c.below)
        << std::string(c.path.begin(), c.path.end()) << " in " << std::string(c.folder.begin(), c.folder.end());
  }
  // Equality ignores a trailing backslash and ASCII case, but a child is not its folder.
  EXPECT_TRUE(SameFolderPath(u"C:\\Apps\\", u"c:\\APPS"));
  EXPECT_FALSE(SameFolderPath(u"C:\\Apps\\x", u"C:\\Apps"));
}

}  // namespace
}  // namespace touch
