// Folder operations against Wine's real file system, below a folder of its own in
// the prefix's temporary folder.
#include "system/folder_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "system/link_guard.h"
#include "system/win_handles.h"
#include "win_test_support.h"

namespace touch {
namespace {

class FolderOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = U(temp) + u"folder_ops_" + std::u16string(name, name + std::strlen(name));
    ASSERT_TRUE(CreateDirectoryW(W(root_), nullptr));
  }
  void TearDown() override { DeleteFolderTree(root_); }

  std::u16string P(std::u16string_view rel) const {
    return rel.empty() ? root_ : root_ + u"\\" + std::u16string(rel);
  }
  void Dir(std::u16string_view rel) const {
    ASSERT_TRUE(CreateDirectoryW(W(P(rel)), nullptr)) << Narrow(rel);
  }
  void File(std::u16string_view rel, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const {
    UniqueFile f(CreateFileW(W(P(rel)), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr));
    ASSERT_TRUE(f) << Narrow(rel);
  }
  bool IsDir(std::u16string_view rel) const {
    DWORD a = GetFileAttributesW(W(P(rel)));
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool IsFile(std::u16string_view rel) const {
    DWORD a = GetFileAttributesW(W(P(rel)));
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
  }
  static std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

  std::u16string root_;
};

// A tree of directories a, a\b, a\b\c and d, as the package reader builds it.
std::unique_ptr<PackageTree> SampleTree(const std::u16string& root) {
  auto tree = std::make_unique<PackageTree>();
  tree->extractionRoot = root;
  auto a = std::make_unique<PackageDir>();
  a->name = u"a";
  auto b = std::make_unique<PackageDir>();
  b->name = u"a\\b";
  auto c = std::make_unique<PackageDir>();
  c->name = u"a\\b\\c";
  b->subDirs.push_back(std::move(c));
  a->subDirs.push_back(std::move(b));
  auto d = std::make_unique<PackageDir>();
  d->name = u"d";
  tree->rootDirs.push_back(std::move(d));
  tree->rootDirs.push_back(std::move(a));
  return tree;
}

TEST_F(FolderOpsTest, CreateTreeFoldersBuildsParentsFirstAndLeavesWhatExists) {
  auto tree = SampleTree(P(u"Product"));
  CreateTreeFolders(*tree);
  for (auto rel : {u"Product", u"Product\\a", u"Product\\a\\b", u"Product\\a\\b\\c", u"Product\\d"}) {
    EXPECT_TRUE(IsDir(rel)) << Narrow(rel);
  }
  // Again over the existing folders: nothing changes, nothing fails.
  File(u"Product\\a\\b\\keep.txt");
  CreateTreeFolders(*tree);
  EXPECT_TRUE(IsFile(u"Product\\a\\b\\keep.txt"));

  // A file where a directory belongs blocks it and everything below it, silently.
  auto blocked = SampleTree(P(u"Other"));
  Dir(u"Other");
  File(u"Other\\a");
  CreateTreeFolders(*blocked);
  EXPECT_TRUE(IsFile(u"Other\\a"));
  EXPECT_FALSE(IsDir(u"Other\\a\\b"));
  EXPECT_TRUE(IsDir(u"Other\\d"));
}

TEST_F(FolderOpsTest, CreateTreeFoldersMakesNothingThroughALinkOnTheWay) {
  // "a" is a link to another program's folder: "a\\b" would be made there. Its
  // own handle shows it outside the product's place, and it goes again.
  auto tree = SampleTree(P(u"Product"));
  Dir(u"Product");
  Dir(u"victim");
  ASSERT_TRUE(test::MakeLink(P(u"Product\\a"), P(u"victim")));
  std::u16string place;
  ASSERT_TRUE(FinalPathOf(P(u"Product"), place));
  CreateTreeFolders(*tree, place);
  EXPECT_FALSE(IsDir(u"victim\\b"));
  EXPECT_TRUE(IsDir(u"Product\\d"));
}

TEST_F(FolderOpsTest, CreateTreeFoldersSkipsPathsOverTheLimit) {
  auto tree = SampleTree(P(u"Product"));
  // "a" fits; a sub-directory whose path would pass 259 characters is not created
  // under a shortened name either.
  const std::size_t room = 259 - (P(u"Product").size() + 1);
  auto& b = tree->rootDirs[1]->subDirs[0];
  b->name = std::u16string(room + 1, u'b');
  b->subDirs.clear();
  CreateTreeFolders(*tree);
  EXPECT_TRUE(IsDir(u"Product\\a"));
  WIN32_FIND_DATAW entry;
  UniqueFind find(FindFirstFileW(W(P(u"Product\\b*")), &entry));
  EXPECT_FALSE(find);
}

TEST_F(FolderOpsTest, RemoveEmptyFoldersKeepsTheChainToAFileAndDotFolders) {
  for (auto rel :
       {u"P", u"P\\x", u"P\\x\\y", u"P\\x\\y\\z", u"P\\x\\e", u"P\\w", u"P\\w\\v", u"P\\d", u"P\\d\\.git"}) {
    Dir(rel);
  }
  File(u"P\\x\\y\\z\\keep.txt");
  EXPECT_FALSE(RemoveEmptyFolders(P(u"P")));
  EXPECT_TRUE(IsFile(u"P\\x\\y\\z\\keep.txt"));
  EXPECT_FALSE(IsDir(u"P\\x\\e"));
  EXPECT_FALSE(IsDir(u"P\\w"));
  EXPECT_TRUE(IsDir(u"P\\d\\.git"));  // never entered, so its parent stays

  Dir(u"Empty");
  Dir(u"Empty\\a");
  Dir(u"Empty\\a\\b");
  EXPECT_TRUE(RemoveEmptyFolders(P(u"Empty")));
  EXPECT_FALSE(IsDir(u"Empty"));
  EXPECT_FALSE(RemoveEmptyFolders(P(u"Missing")));
  EXPECT_FALSE(RemoveEmptyFolders(std::u16string(260, u'x')));
}

TEST_F(FolderOpsTest, DeleteFolderTreeDeletesEverythingButDotFolders) {
  for (auto rel : {u"T", u"T\\sub", u"T\\sub\\deep", u"T\\keep", u"T\\keep\\.cache"}) Dir(rel);
  File(u"T\\file.txt");
  File(u"T\\.hidden");
  File(u"T\\sub\\deep\\hidden.bin", FILE_ATTRIBUTE_HIDDEN);
  File(u"T\\keep\\.cache\\x");
  EXPECT_FALSE(DeleteFolderTree(P(u"T")));
  EXPECT_FALSE(IsFile(u"T\\file.txt"));
  EXPECT_FALSE(IsFile(u"T\\.hidden"));
  EXPECT_FALSE(IsDir(u"T\\sub"));
  EXPECT_TRUE(IsFile(u"T\\keep\\.cache\\x"));

  Dir(u"U");
  Dir(u"U\\a");
  File(u"U\\a\\f");
  EXPECT_TRUE(DeleteFolderTree(P(u"U")));
  EXPECT_FALSE(IsDir(u"U"));
  EXPECT_FALSE(DeleteFolderTree(P(u"Missing")));
}

}  // namespace
}  // namespace touch
