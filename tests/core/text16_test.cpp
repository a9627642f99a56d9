/*
 * Tests joining path parts with backslashes up to a length limit, and converting between UTF-8 and
 * UTF-16 with malformed input on either side.
 */
#include "core/text16.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

TEST(JoinPath, RefusesToExceedTheLimit) {
  std::u16string out = u"keep";
  EXPECT_TRUE(JoinPath(out, {u"C:", u"a", u"b"}));
  EXPECT_EQ(out, u"C:\\a\\b");
  std::u16string a(250, u'a');
  out = u"keep";
  EXPECT_TRUE(JoinPath(out, {a, u"12345678"}));  // exactly 259
  EXPECT_EQ(out.size(), 259u);
  out = u"keep";
  // 250 + 1 separator + 9 makes 260, one over the limit, so the old contents must survive.
  EXPECT_FALSE(JoinPath(out, {a, u"123456789"}));
  EXPECT_EQ(out, u"keep");
}

TEST(Utf8, RoundTripsAndRejectsMalformedInput) {
  std::u16string s;
  ASSERT_TRUE(FromUtf8("A\xC3\xA4\xE5\xAE\x89\xF0\x9F\x98\x80", s));
  EXPECT_EQ(s, u"A\u00e4\u5b89\U0001F600");
  EXPECT_EQ(ToUtf8(s), "A\xC3\xA4\xE5\xAE\x89\xF0\x9F\x98\x80");
  for (const char* bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xFF", "\xE5\xAE"}) {
    EXPECT_FALSE(FromUtf8(bad, s)) << bad;
  }
  // A lone surrogate becomes U+FFFD.
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace touch
