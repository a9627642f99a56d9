// Links met as links, against Wine's file system: a Unix link made in the prefix
// stands for the junction or file link a user makes on Windows (Wine follows it as
// Windows follows a junction). Every case ends by checking that what the link
// points to is as it was.
#include "system/link_guard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "system/file_delete.h"
#include "system/file_write.h"
#include "system/folder_ops.h"
#include "win_test_support.h"

namespace touch {
namespace {

using test::FileExists;
using test::MakeFolders;
using test::MakeLink;
using test::ReadTextFile;
using test::WriteTextFile;

std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

class LinkGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = U(temp) + u"link_guard_" + std::u16string(name, name + std::strlen(name));
    MakeFolders(root_ + u"\\base\\Orvanel\\Touch Panel\\drivers");
    // What a link points to: another program's folder and a system file.
    ASSERT_TRUE(WriteTextFile(root_ + u"\\victim\\app.exe", "victim"));
    ASSERT_TRUE(WriteTextFile(root_ + u"\\victim\\sub\\deep.dll", "deep"));
    ASSERT_TRUE(WriteTextFile(root_ + u"\\win.ini", "[fonts]"));
  }
  void TearDown() override { DeleteFolderTree(root_); }

  std::u16string P(std::u16string_view rel) const { return root_ + u"\\" + std::u16string(rel); }
  void ExpectVictimIntact() const {
    std::string text;
    EXPECT_TRUE(ReadTextFile(P(u"victim\\app.exe"), text) && text == "victim") << "the linked folder changed";
    EXPECT_TRUE(ReadTextFile(P(u"victim\\sub\\deep.dll"), text) && text == "deep") << "the linked folder changed";
    EXPECT_TRUE(ReadTextFile(P(u"win.ini"), text) && text == "[fonts]") << "the linked file changed";
  }

  std::u16string root_;
};

TEST_F(LinkGuardTest, EveryLevelThatIsALinkIsFound) {
  struct Case {
    const char16_t* link;    // below the row's own base, made as a link to target
    const char16_t* target;
    const char16_t* walked;  // the path walked from the base
  };
  const Case cases[] = {
      {u"Orvanel", u"victim", u"Orvanel\\Touch Panel\\a.exe"},
      {u"Orvanel\\Touch Panel", u"victim", u"Orvanel\\Touch Panel\\a.exe"},
      {u"Orvanel\\Touch Panel\\drivers", u"victim", u"Orvanel\\Touch Panel\\drivers\\x.bat"},
      {u"Orvanel\\Touch Panel\\a.exe", u"win.ini", u"Orvanel\\Touch Panel\\a.exe"},
      {u"Orvanel\\Touch Panel\\uninstall.log", u"win.ini", u"Orvanel\\Touch Panel\\uninstall.log"},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.link));
    const std::u16string base = P(u"row") + std::u16string(1, static_cast<char16_t>(u'0' + row++));
    const std::u16string link = base + u"\\" + c.link;
    MakeFolders(CutLastComponent(link));
    ASSERT_TRUE(MakeLink(link, P(c.target)));
    EXPECT_TRUE(IsLinkEntry(link));
    EXPECT_EQ(Narrow(FirstLinkLevel(base, base + u"\\" + c.walked)), Narrow(link));
    // Resolved, a path through the link does not lie below the base folder.
    EXPECT_FALSE(ResolvedPathBelow(base + u"\\" + c.walked, base));
    // On Windows the link goes as a link. Wine opens what a Unix link leads to
    // even when asked for the link itself, and then nothing is deleted; either way
    // what it points to stays.
    RemoveLinkEntry(link, {});
  }
  ExpectVictimIntact();
  // Real folders and files are no links; a level that does not exist ends the walk.
  MakeFolders(P(u"base\\Orvanel\\Touch Panel\\drivers"));
  ASSERT_TRUE(WriteTextFile(P(u"base\\Orvanel\\Touch Panel\\real.exe"), "x"));
  EXPECT_FALSE(IsLinkEntry(P(u"base\\Orvanel\\Touch Panel\\real.exe")));
  EXPECT_FALSE(IsLinkEntry(P(u"base\\Orvanel\\Touch Panel")));
  EXPECT_FALSE(IsLinkEntry(P(u"base\\nothing")));
  EXPECT_FALSE(IsLinkEntry(u"C:\\"));
  EXPECT_EQ(FirstLinkLevel(P(u"base"), P(u"base\\Orvanel\\Touch Panel\\real.exe")), u"");
  EXPECT_EQ(FirstLinkLevel(P(u"base"), P(u"base\\Orvanel\\missing\\x")), u"");
  EXPECT_TRUE(ResolvedPathBelow(P(u"base\\Orvanel\\Touch Panel\\new\\x.exe"), P(u"base\\Orvanel")));
  EXPECT_FALSE(ResolvedPathBelow(P(u"base\\Orvanel"), P(u"base\\Orvanel")));
  // The base folder itself as a link.
  ASSERT_TRUE(MakeLink(P(u"linked-base"), P(u"victim")));
  EXPECT_EQ(Narrow(FirstLinkLevel(P(u"linked-base"), P(u"linked-base\\Orvanel"))), Narrow(P(u"linked-base")));
}

TEST_F(LinkGuardTest, AFileIsNeverWrittenThroughALink) {
  const std::u16string folder = P(u"base\\Orvanel\\Touch Panel");
  struct Case {
    const char* what;
    const char16_t* name;
    enum { Nothing, FileLink, HardLink, FolderLink, Regular, Dangling } standing;
  };
  const Case cases[] = {
      {"nothing there", u"new.exe", Case::Nothing},
      {"a link to win.ini", u"a.exe", Case::FileLink},
      {"a second name of win.ini", u"b.exe", Case::HardLink},
      {"a link to another program's folder", u"c.exe", Case::FolderLink},
      {"an earlier copy of the file", u"d.exe", Case::Regular},
      {"a link whose target is gone", u"f.exe", Case::Dangling},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string path = folder + u"\\" + c.name;
    switch (c.standing) {
      case Case::Nothing: break;
      case Case::FileLink: ASSERT_TRUE(MakeLink(path, P(u"win.ini"))); break;
      case Case::HardLink: ASSERT_TRUE(CreateHardLinkW(W(path), W(P(u"win.ini")), nullptr)); break;
      case Case::FolderLink: ASSERT_TRUE(MakeLink(path, P(u"victim"))); break;
      case Case::Regular: ASSERT_TRUE(WriteTextFile(path, "older and longer")); break;
      // Wine does not list such a link, so MakeLink cannot see it made.
      case Case::Dangling: MakeLink(path, P(u"gone.ini")); break;
    }
    DWORD error = 0;
    UniqueFile file = CreateFileNoFollow(path, {}, GENERIC_WRITE, 0, CREATE_ALWAYS, error);
    if (c.standing == Case::Dangling) {
      // Never followed to make the file it names.
      EXPECT_FALSE(FileExists(P(u"gone.ini")));
      if (!file) continue;
    }
    if ((c.standing == Case::FolderLink || c.standing == Case::FileLink) && !file) {
      // Wine opens what a Unix link leads to even when asked for the link itself,
      // so the link cannot be taken away (Windows deletes it as a link and makes
      // the file): refused, and nothing written anywhere.
      EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
      ExpectVictimIntact();
      continue;
    }
    ASSERT_TRUE(file) << "error " << error;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), "new", 3, &written, nullptr));
    file.reset();
    std::string text;
    EXPECT_TRUE(ReadTextFile(path, text));
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(IsLinkEntry(path));
    EXPECT_EQ(LinkCountOf(path), 1u);
    ExpectVictimIntact();
  }
  // CREATE_NEW makes nothing where anything stands, a link included.
  ASSERT_TRUE(MakeLink(folder + u"\\e.exe", P(u"win.ini")));
  DWORD error = 0;
  EXPECT_FALSE(CreateFileNoFollow(folder + u"\\e.exe", {}, GENERIC_WRITE, 0, CREATE_NEW, error));
  ExpectVictimIntact();
}

TEST_F(LinkGuardTest, NothingIsWrittenOrDeletedOutsideItsPlace) {
  // A folder on the way that is a link (swapped in after any check of the levels)
  // leads a path to the victim's files. Their own last level is no link, so only
  // the final path of the handle that would write or delete shows it.
  const std::u16string base = P(u"base");
  ASSERT_TRUE(MakeLink(base + u"\\Linked", P(u"victim")));
  std::u16string place;
  ASSERT_TRUE(FinalPathOf(base, place));
  enum Op { WriteOver, WriteNew, Delete, DeleteInstalled, WriteWhole };
  struct Case {
    const char* what;
    Op op;
    const char16_t* path;  // below base
  };
  const Case cases[] = {
      {"an existing file replaced", WriteOver, u"Linked\\app.exe"},
      {"a new file made", WriteNew, u"Linked\\sub\\new.dll"},
      {"a file made whole or not at all", WriteWhole, u"Linked\\sub\\deep.dll"},
      {"a file deleted", Delete, u"Linked\\sub\\deep.dll"},
      {"an installed file deleted, or at the restart", DeleteInstalled, u"Linked\\app.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string path = base + u"\\" + c.path;
    DWORD error = 0;
    switch (c.op) {
      case WriteOver:
      case WriteNew:
        EXPECT_FALSE(CreateFileNoFollow(path, place, GENERIC_WRITE, 0, c.op == WriteNew ? CREATE_NEW : CREATE_ALWAYS,
                                        error));
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        break;
      case WriteWhole:
        EXPECT_FALSE(WriteWholeOrNothing(path, place, reinterpret_cast<const std::uint8_t*>("new"), 3, CREATE_ALWAYS));
        break;
      case Delete:
        EXPECT_FALSE(DeleteEntryItself(path, place));
        break;
      case DeleteInstalled:
        EXPECT_EQ(DeleteInstalledFile(path, WhenHeld::DeleteAtRestart, place), FileDeletion::Failed);
        break;
    }
    ExpectVictimIntact();
  }
  EXPECT_FALSE(FileExists(P(u"victim\\sub\\new.dll")));
  // The same calls below a real folder work.
  const std::u16string own = P(u"base\\Orvanel\\Touch Panel\\own.exe");
  DWORD error = 0;
  EXPECT_TRUE(CreateFileNoFollow(own, place, GENERIC_WRITE, 0, CREATE_NEW, error));
  ASSERT_TRUE(WriteTextFile(own, "longer contents"));
  EXPECT_TRUE(WriteWholeOrNothing(own, place, reinterpret_cast<const std::uint8_t*>("new"), 3, CREATE_ALWAYS));
  std::string text;
  EXPECT_TRUE(ReadTextFile(own, text) && text == "new") << text;
  EXPECT_TRUE(DeleteEntryItself(own, place));
  EXPECT_FALSE(FileExists(own));
}

TEST_F(LinkGuardTest, ATreeIsDeletedWithoutEnteringALink) {
  // The company's folder in the shared documents as a link, and a link inside a real one.
  // (Wine keeps a Unix link to a folder that Windows would take away.)
  ASSERT_TRUE(MakeLink(P(u"Documents-Orvanel"), P(u"victim")));
  DeleteFolderTree(P(u"Documents-Orvanel"));
  ExpectVictimIntact();
  MakeFolders(P(u"shared\\Orvanel\\inner"));
  ASSERT_TRUE(MakeLink(P(u"shared\\Orvanel\\inner\\to-victim"), P(u"victim")));
  ASSERT_TRUE(MakeLink(P(u"shared\\Orvanel\\ini"), P(u"win.ini")));
  // On Windows the links go as links and the tree with them; under Wine they stay.
  DeleteFolderTree(P(u"shared\\Orvanel"));
  // Removing empty folders does not enter a link either.
  ASSERT_TRUE(MakeLink(P(u"base\\Orvanel\\Touch Panel\\drivers\\to-victim"), P(u"victim")));
  MakeFolders(P(u"victim\\empty"));
  RemoveEmptyFolders(P(u"base\\Orvanel"));
  EXPECT_TRUE(FileExists(P(u"victim\\empty")));
  ExpectVictimIntact();
}

}  // namespace
}  // namespace touch
