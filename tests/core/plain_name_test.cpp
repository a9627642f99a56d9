#include "core/plain_name.h"

#include <gtest/gtest.h>

#include <string>

namespace touch {
namespace {

struct NameCase {
  std::u16string name;
  bool plain;
};

TEST(IsPlainName, AcceptsOnlyNamesThatStayInTheirFolder) {
  const NameCase cases[] = {
      {u"touchpanel.exe", true},
      {u"Touch Panel", true},
      {u".config", true},           // a leading dot is an ordinary name
      {u"a.b.c", true},
      {u" lead", true},             // a leading blank is kept by the file system
      {u"Men\u00FC \u4E2D\u6587", true},
      {u"CONFIG.SYS", true},        // the stem is CONFIG, not CON
      {u"CONSOLE", true},
      {u"COM10", true},
      {u"LPT0", true},
      {u"COM", true},
      {u"NULL.txt", true},
      {u"x.CON", true},             // only the part before the first dot counts
      {std::u16string(259, u'n'), true},
      {std::u16string(260, u'n'), false},
      {u"", false},
      {u".", false},
      {u"..", false},
      {u"...", false},              // trailing dot
      {u"trail.", false},
      {u"trail ", false},
      {u"a\\b", false},
      {u"\\root", false},
      {u"a/b", false},
      {u"..\\..\\x", false},
      {u"a:b", false},              // an NTFS stream
      {u"C:", false},
      {u"tab\tname", false},
      {std::u16string(u"nul\0x", 5), false},
      {u"del\x7F", false},
      {u"CON", false},
      {u"con", false},
      {u"Nul.txt", false},
      {u"NUL.tar.gz", false},
      {u"AUX", false},
      {u"prn.log", false},
      {u"CON .txt", false},         // blanks before the extension are dropped
      {u"COM1", false},
      {u"com9.dat", false},
      {u"LPT5", false},
      {u"COM\u00B9", false},
      {u"lpt\u00B3.x", false},
      {u"CONIN$", false},
      {u"conout$.txt", false},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(IsPlainName(c.name), c.plain) << std::string(c.name.begin(), c.name.end());
  }
}

TEST(IsPlainKeyName, RefusesOnlyWhatWouldNameAnotherKey) {
  const NameCase cases[] = {
      {u"Touch Panel...", true},  // a key name may end in dots
      {u"CON", true},             // devices are a file-system matter
      {u"a:b", true},
      {u"", false},
      {u"a\\b", false},
      {u"..\\x", false},
      {u"line\nbreak", false},
      {std::u16string(260, u'k'), false},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(IsPlainKeyName(c.name), c.plain) << std::string(c.name.begin(), c.name.end());
  }
}

}  // namespace
}  // namespace touch
