// UTF-16 text helpers of the portable core: the 259-character path limit that every
// name and path of the installer obeys, joining with that limit, and UTF-8
// conversion for the tools and the settings file.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace touch {

// Names and paths live in 260-unit fields on Windows: at most 259 characters.
inline constexpr std::size_t kMaxPathChars = 259;

inline bool FitsPath(std::u16string_view s) { return s.size() <= kMaxPathChars; }

// Joins the parts with single backslashes into out. Returns false, and leaves out
// unchanged, when the result would exceed 259 characters: a long path is never cut
// into a different one.
inline bool JoinPath(std::u16string& out, std::initializer_list<std::u16string_view> parts) {
  std::size_t n = 0;
  bool first = true;
  for (auto p : parts) {
    n += p.size() + (first ? 0 : 1);
    first = false;
  }
  if (n > kMaxPathChars) return false;
  std::u16string r;
  r.reserve(n);
  first = true;
  for (auto p : parts) {
    if (!first) r.push_back(u'\\');
    r.append(p);
    first = false;
  }
  out = std::move(r);
  return true;
}

// Copies at most max units of s: the bounded copy into a fixed field.
inline std::u16string Truncated(std::u16string_view s, std::size_t max = kMaxPathChars) {
  return std::u16string(s.substr(0, max));
}

// ASCII-only lower-casing of 'A'..'Z', the case rule of every case-insensitive test.
inline char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 0x20 : c; }

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
inline std::string ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Strict UTF-8 to UTF-16: false on any malformed, overlong or surrogate sequence.
inline bool FromUtf8(std::string_view s, std::u16string& out) {
  std::u16string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t c;
    std::size_t n;
    if (b < 0x80) { c = b; n = 1; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; n = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; n = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; n = 4; }
    else return false;
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c >= 0x10000) {
      c -= 0x10000;
      r.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      r.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      r.push_back(static_cast<char16_t>(c));
    }
    i += n;
  }
  out = std::move(r);
  return true;
}

}  // namespace touch
