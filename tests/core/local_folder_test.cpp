#include "core/local_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace touch {
namespace {

std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

TEST(NormalLocalFolder, TakesAbsoluteLocalPathsInTheirNormalForm) {
  struct Case {
    std::u16string in, out;
  };
  const Case cases[] = {
      {u"C:\\Program Files (x86)", u"C:\\Program Files (x86)"},
      {u"d:\\Apps\\", u"d:\\Apps"},
      {u"C:\\", u"C:"},
      {u"C:\\\\", u"C:"},
      {u"C:/Apps/Touch", u"C:\\Apps\\Touch"},
      {u"C:\\a\\\\b\\.\\c", u"C:\\a\\b\\c"},
      {u"C:\\Users\\me\\..\\Public", u"C:\\Users\\Public"},
      {u"C:\\a\\b\\..\\..", u"C:"},
      {u"C:\\..\\..\\Windows", u"C:\\Windows"},  // ".." never leaves the drive
      {u"C:\\.config\\x", u"C:\\.config\\x"},
      {u"E:\\Caf\u00e9", u"E:\\Caf\u00e9"},
      {u"C:\\" + std::u16string(256, u'a'), u"C:\\" + std::u16string(256, u'a')},
      // Resolving comes first: a long path that normalises short is taken.
      {u"C:\\" + std::u16string(200, u'a') + u"\\" + std::u16string(200, u'b') + u"\\..\\..\\c", u"C:\\c"},
  };
  for (const Case& c : cases) {
    std::u16string out = u"unchanged";
    EXPECT_TRUE(NormalLocalFolder(c.in, out)) << Narrow(c.in);
    EXPECT_EQ(out, c.out) << Narrow(c.in);
  }
}

TEST(NormalLocalFolder, IgnoresEverythingElse) {
  const std::u16string cases[] = {
      u"",
      u"Program Files",          // relative
      u"..\\Windows",
      u"\\Windows",              // the current drive's root
      u"C:",                     // the current folder of drive C
      u"C:Windows",
      u"1:\\x",
      u"\\\\server\\share\\x",   // UNC
      u"//server/share",
      u"\\\\?\\C:\\x",           // device paths
      u"\\\\.\\C:\\x",
      u"\\??\\C:\\x",
      u"C:\\a:stream",
      u"C:\\CON\\x",
      u"C:\\x\\nul.txt",
      u"C:\\trail.\\x",
      u"C:\\trail ",
      u"C:\\tab\there",
      u"C:\\what?",
      u"C:\\a<b\\c",
      u"C:\\*",
      u"C:\\%SystemRoot%",         // expanded in a REG_EXPAND_SZ image path
      u"C:\\x\\50%",
      u"C:\\" + std::u16string(257, u'a'),  // 260 characters
  };
  for (const std::u16string& in : cases) {
    std::u16string out = u"unchanged";
    EXPECT_FALSE(NormalLocalFolder(in, out)) << Narrow(in);
    EXPECT_EQ(out, u"unchanged") << Narrow(in);
  }
}

// The reason goes into the run log of a run that ends on the folder: it names
// what is wrong with the value, not merely that something is.
TEST(NormalLocalFolder, SaysWhyItRefuses) {
  struct Case {
    std::u16string in;
    std::u16string reason;
  };
  const Case cases[] = {
      {u"", u"it is empty"},
      {u"Program Files", u"it is not an absolute path on a local drive"},
      {u"1:\\x", u"it is not an absolute path on a local drive"},
      {u"C:Windows", u"it is relative to the current folder of a drive"},
      {u"\\\\server\\share", u"it names a network share, not a local drive"},
      {u"//server/share", u"it names a network share, not a local drive"},
      {u"\\\\?\\C:\\x", u"it is a device path"},
      {u"\\??\\C:\\x", u"it is a device path"},
      {u"C:\\trail.\\x", u"the folder name \"trail.\" is no plain name (a trailing dot or blank, a device name, "
                         u"a stream or a control character)"},
      {u"C:\\a<b", u"the folder name \"a<b\" holds one of < > \" | ? *"},
      {u"C:\\" + std::u16string(257, u'a'), u"it is 260 characters long; at most 259 fit"},
      {u"C:\\" + std::u16string(200, u'a') + u"\\" + std::u16string(100, u'b'),
       u"it is 304 characters long; at most 259 fit"},
      {u"C:\\" + std::u16string(297, u'a'), u"it is 300 characters long; at most 259 fit"},
  };
  for (const Case& c : cases) {
    std::u16string out = u"unchanged", why;
    EXPECT_FALSE(NormalLocalFolder(c.in, out, &why)) << Narrow(c.in);
    EXPECT_EQ(Narrow(why), Narrow(c.reason)) << Narrow(c.in);
    EXPECT_EQ(out, u"unchanged");
  }
}

// The product folder named on the command line: as the settings' Path, but never a
// drive's root, which the installation would take over and the removal sweep.
TEST(NormalProductFolder, TakesAFolderButNoDriveRoot) {
  struct Case {
    std::u16string in;
    bool taken;
    std::u16string out;
  };
  const Case cases[] = {
      {u"C:\\Kiosk\\Touch\\", true, u"C:\\Kiosk\\Touch"},
      {u"d:/x", true, u"d:\\x"},
      {u"C:\\", false, u"it is a drive's root, which holds more than the product"},
      {u"C:\\x\\..", false, u"it is a drive's root, which holds more than the product"},
      {u"relative", false, u"it is not an absolute path on a local drive"},
  };
  for (const Case& c : cases) {
    std::u16string out = u"unchanged", why;
    EXPECT_EQ(NormalProductFolder(c.in, out, &why), c.taken) << Narrow(c.in);
    EXPECT_EQ(Narrow(c.taken ? out : why), Narrow(c.out)) << Narrow(c.in);
    if (!c.taken) {
      EXPECT_EQ(out, u"unchanged");
    }
  }
}

}  // namespace
}  // namespace touch
