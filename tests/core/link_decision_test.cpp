// The link decisions on made-up entries. Windows shows a junction or a symbolic
// link as a reparse point in its folder's listing, and a handle opened through it
// has the target's final path; Wine follows a Unix link silently and shows it only
// by that final path. Both kinds of entry are here, and the drive's root, whose
// final path alone ends in a backslash.
#include "core/link_decision.h"

#include <gtest/gtest.h>

#include <string>

namespace touch {
namespace {

TEST(LinkDecision, AnEntryIsItselfOnlyWhenItIsNoReparsePointAndItsFinalPathIsItsFolders) {
  struct Case {
    const char* what;
    EntryView entry;
    bool itself;
  };
  const Case cases[] = {
      {"a file of its own", {0x20, u"a.exe", u"C:\\Program Files\\Orvanel\\a.exe", u"C:\\Program Files\\Orvanel"}, true},
      {"another letter case on disk", {0x20, u"A.EXE", u"c:\\program files\\orvanel\\a.exe", u"C:\\Program Files\\Orvanel"},
       true},
      {"a file at the drive's root", {0x20, u"x.log", u"C:\\x.log", u"C:\\"}, true},
      {"a folder at the drive's root", {0x10, u"Orvanel", u"D:\\Orvanel", u"D:\\"}, true},
      {"a junction to the system folder", {0x10 | 0x400, u"Orvanel", u"C:\\Windows\\System32", u"C:\\Users\\Public"},
       false},
      {"a junction whose target has the same name",
       {0x10 | 0x400, u"Orvanel", u"C:\\Users\\Public\\Orvanel", u"C:\\Users\\Public"}, false},
      {"a symbolic link to win.ini", {0x20 | 0x400, u"uninstall.log", u"C:\\Windows\\win.ini", u"C:\\P\\O\\T"}, false},
      {"a Unix link, as Wine shows it", {0x20, u"uninstall.log", u"C:\\Windows\\win.ini", u"C:\\P\\O\\T"}, false},
      {"a Unix link to a file of that name elsewhere", {0x20, u"a.exe", u"C:\\Other\\a.exe", u"C:\\P\\O\\T"}, false},
      {"a longer name that starts alike", {0x20, u"a.exe", u"C:\\P\\a.exe.bak", u"C:\\P"}, false},
      {"a folder whose name starts alike", {0x20, u"a.exe", u"C:\\Pa\\a.exe", u"C:\\P"}, false},
      {"its final path cannot be read", {0x20, u"a.exe", u"", u"C:\\P"}, false},
      {"its folder's final path cannot be read", {0x20, u"a.exe", u"C:\\P\\a.exe", u""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsEntryItself(c.entry), c.itself);
  }
}

TEST(LinkDecision, AHandleIsInItsPlaceOnlyStrictlyBelowThePlacesFinalPath) {
  struct Case {
    const char16_t* finalPath;
    const char16_t* place;
    bool in;
  };
  const Case cases[] = {
      {u"C:\\Program Files\\Orvanel\\Touch Panel\\a.exe", u"C:\\Program Files\\Orvanel\\Touch Panel", true},
      // Through a junction on the way: the handle is in the folder it points to.
      {u"C:\\Windows\\System32\\x.bat", u"C:\\Program Files\\Orvanel\\Touch Panel", false},
      {u"C:\\x.log", u"C:\\", true},
      // A handle whose final path cannot be read is nowhere; no place asks nothing.
      {u"", u"C:\\P", false},
      {u"C:\\anywhere\\a.exe", u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.finalPath, c.finalPath + std::char_traits<char16_t>::length(c.finalPath)));
    EXPECT_EQ(FinalPathInPlace(c.finalPath, c.place), c.in);
  }
}

}  // namespace
}  // namespace touch
