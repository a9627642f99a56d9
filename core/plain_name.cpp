// The plain-name rule.
#include "core/plain_name.h"

#include "core/text16.h"

namespace touch {
namespace {

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// The separators and the drive or stream colon. The other characters Windows does
// not allow in a name (* ? " < > |) make the file fail to be created, which the
// installer handles like any other failure; they cannot move a path elsewhere.
bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/' || c == u':'; }

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The system treats a name as a device when the part before its first dot, with
// trailing blanks dropped, is a device name; COM and LPT also take the superscript
// digits 1 to 3.
bool IsDeviceName(std::u16string_view name) {
  std::u16string_view stem = name.substr(0, name.find(u'.'));
  while (!stem.empty() && stem.back() == u' ') stem.remove_suffix(1);
  for (std::u16string_view device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"})
    if (EqualsNoCase(stem, device)) return true;
  if (stem.size() != 4) return false;
  const std::u16string_view prefix = stem.substr(0, 3);
  if (!EqualsNoCase(prefix, u"COM") && !EqualsNoCase(prefix, u"LPT")) return false;
  const char16_t digit = stem[3];
  return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}

}  // namespace

bool IsPlainName(std::u16string_view name) {
  if (name.empty() || !FitsPath(name) || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (IsControl(c) || IsSeparator(c)) return false;
  if (name.back() == u'.' || name.back() == u' ') return false;
  return !IsDeviceName(name);
}

bool IsPlainKeyName(std::u16string_view name) {
  if (name.empty() || !FitsPath(name)) return false;
  for (char16_t c : name)
    if (IsControl(c) || c == u'\\') return false;
  return true;
}

}  // namespace touch
