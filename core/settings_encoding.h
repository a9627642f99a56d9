// The encodings a settings file comes in. Notepad saves UTF-8 (with or without a
// byte-order mark, the latter with an XML declaration naming it as a rule), UTF-16
// with its mark ("Unicode") and the system's ANSI code page; each is read as
// written. A file that says nothing about its encoding, neither by a mark nor by
// its declaration, is text in the ANSI code page: that is what administrators
// have always written, and a code-page letter read as the start of a UTF-8
// sequence would swallow the quote after it.
#pragma once

#include <string>
#include <string_view>

namespace touch {

enum class SettingsEncoding {
  Ansi,         // no mark, and no declaration naming UTF-8
  Utf8,         // no mark, a declaration naming UTF-8 (or UTF8)
  Utf8WithMark, // EF BB BF
  Utf16Le,      // FF FE
  Utf16Be,      // FE FF
};

// The encoding of a file from its first bytes and its XML declaration, if any.
SettingsEncoding DetectSettingsEncoding(std::string_view bytes);

inline bool IsUtf8(SettingsEncoding e) { return e == SettingsEncoding::Utf8 || e == SettingsEncoding::Utf8WithMark; }
inline bool IsUtf16(SettingsEncoding e) { return e == SettingsEncoding::Utf16Le || e == SettingsEncoding::Utf16Be; }

// The text of a UTF-16 file (mark included) as UTF-8, for the XML reader, which
// reads 8-bit text only. False for an odd number of bytes.
bool Utf16FileToUtf8(std::string_view bytes, SettingsEncoding encoding, std::string& out);

// UTF-8 text as the bytes of a UTF-16 file in the given byte order, mark first;
// line breaks become CR LF, as Notepad writes them.
std::string Utf8ToUtf16File(std::string_view text, SettingsEncoding encoding);

}  // namespace touch
