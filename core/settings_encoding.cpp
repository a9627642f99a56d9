// Telling a settings file's encoding, and the UTF-16 forms.
#include "core/settings_encoding.h"

#include "core/text16.h"

namespace touch {
namespace {

// Tells which encoding a settings file's bytes are in and converts between UTF-16 file bytes and
// UTF-8 text. Detection tries the byte-order marks first and reads the XML declaration only when
// there is none. Both conversions take the encoding to learn the byte order, and they deal with
// the mark themselves: reading skips it, writing puts it back.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Folds only A to Z, by adding 32, so the locale has no say; bytes above 0x7F must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The value of the declaration's encoding pseudo-attribute; empty without one.
std::string_view DeclaredEncoding(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && IsXmlSpace(bytes[at])) ++at;
  std::string_view rest = bytes.substr(at);
  // The blank required after <?xml keeps out targets such as <?xml-stylesheet; the size test comes
  // first so that rest[5] exists.
  if (!StartsWith(rest, "<?xml") || rest.size() < 6 || !IsXmlSpace(rest[5])) return {};
  const std::size_t close = rest.find("?>");
  const std::string_view declaration = rest.substr(5, close == std::string_view::npos ? rest.npos : close - 5);
  // A hit inside a longer name, as in myencoding=, is passed over and the search resumes one
  // character on.
  for (std::size_t name = declaration.find("encoding"); name != std::string_view::npos;
       name = declaration.find("encoding", name + 1)) {
    // Only the pseudo-attribute itself: a blank before it, then = and a quote.
    if (name == 0 || !IsXmlSpace(declaration[name - 1])) continue;
    std::size_t i = name + 8;
    while (i < declaration.size() && IsXmlSpace(declaration[i])) ++i;
    if (i >= declaration.size() || declaration[i] != '=') continue;
    ++i;
    while (i < declaration.size() && IsXmlSpace(declaration[i])) ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) continue;
    const char quote = declaration[i++];
    const std::size_t end = declaration.find(quote, i);
    // An unclosed quote gives an empty name, which DetectSettingsEncoding treats as ANSI.
    if (end == std::string_view::npos) return {};
    return declaration.substr(i, end - i);
  }
  return {};
}

}  // namespace

SettingsEncoding DetectSettingsEncoding(std::string_view bytes) {
  if (StartsWith(bytes, "\xEF\xBB\xBF")) return SettingsEncoding::Utf8WithMark;
  if (StartsWith(bytes, "\xFF\xFE")) return SettingsEncoding::Utf16Le;
  if (StartsWith(bytes, "\xFE\xFF")) return SettingsEncoding::Utf16Be;
  const std::string_view declared = DeclaredEncoding(bytes);
  if (EqualsNoCase(declared, "UTF-8") || EqualsNoCase(declared, "UTF8")) return SettingsEncoding::Utf8;
  return SettingsEncoding::Ansi;
}

bool Utf16FileToUtf8(std::string_view bytes, SettingsEncoding encoding, std::string& out) {
  // The two-byte minimum also keeps size / 2 - 1 below from wrapping round; a file holding the
  // mark alone passes and gives empty text.
  if (!IsUtf16(encoding) || bytes.size() % 2 != 0 || bytes.size() < 2) return false;
  const bool little = encoding == SettingsEncoding::Utf16Le;
  std::u16string text;
  text.reserve(bytes.size() / 2 - 1);
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    // Bytes 41 00 in little-endian order and 00 41 in big-endian order both give 0x0041.
    text.push_back(static_cast<char16_t>(little ? (a | (b << 8)) : ((a << 8) | b)));
  }
  out = ToUtf8(text);
  return true;
}

std::string Utf8ToUtf16File(std::string_view text, SettingsEncoding encoding) {
  std::u16string wide;
  if (!FromUtf8(text, wide)) {
    // The printer hands back what the reader took in, which was valid; should a
    // byte not be, it is kept as the unit of the same value rather than lost.
    wide.assign(text.begin(), text.end());
  }
  const bool little = encoding != SettingsEncoding::Utf16Be;
  std::string out;
  out.reserve(2 * wide.size() + 4);
  auto put = [&](char16_t c) {
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    out.push_back(little ? low : high);
    out.push_back(little ? high : low);
  };
  // The mark goes through put like the text, so 0xFEFF comes out as FF FE or FE FF.
  put(0xFEFF);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    // Only a bare line feed gains a carriage return, so an existing CR LF does not become CR CR
    // LF.
    if (wide[i] == u'\n' && (i == 0 || wide[i - 1] != u'\r')) put(u'\r');
    put(wide[i]);
  }
  return out;
}

}  // namespace touch
