// A small JSON writer for pkgtool's machine-readable output. Everything goes on
// one line with ", " between members and ": " after a key, so scripts can compare
// output exactly. Strings are written as UTF-8; a lone surrogate of a UTF-16
// string, and every control character, become a \u escape.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/text16.h"

namespace touch {

class JsonWriter {
 public:
  const std::string& text() const { return out_; }

  JsonWriter& BeginObject() { return Open('{'); }
  JsonWriter& EndObject() { return Close('}'); }
  JsonWriter& BeginArray() { return Open('['); }
  JsonWriter& EndArray() { return Close(']'); }

  // A member name inside an object; the next value belongs to it.
  JsonWriter& Key(std::string_view name) {
    Separate();
    Quote8(name);
    out_ += ": ";
    afterKey_ = true;
    return *this;
  }
  JsonWriter& String(std::u16string_view s) {
    Separate();
    Quote16(s);
    return *this;
  }
  JsonWriter& String8(std::string_view s) {
    Separate();
    Quote8(s);
    return *this;
  }
  JsonWriter& Number(std::int64_t v) {
    Separate();
    out_ += std::to_string(v);
    return *this;
  }
  JsonWriter& Bool(bool v) {
    Separate();
    out_ += v ? "true" : "false";
    return *this;
  }
  JsonWriter& Null() {
    Separate();
    out_ += "null";
    return *this;
  }
  // A string, or null when absent.
  JsonWriter& StringOrNull(const std::u16string* s) { return s ? String(*s) : Null(); }

 private:
  JsonWriter& Open(char c) {
    Separate();
    out_ += c;
    first_.push_back(true);
    return *this;
  }
  JsonWriter& Close(char c) {
    out_ += c;
    if (!first_.empty()) first_.pop_back();
    return *this;
  }
  // Writes ", " before every value of a container but the first; a value after a
  // key has had its separator already.
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (first_.empty()) return;
    if (!first_.back()) out_ += ", ";
    first_.back() = false;
  }
  void Escape(char32_t c) {
    switch (c) {
      case '"': out_ += "\\\""; return;
      case '\\': out_ += "\\\\"; return;
      case '\n': out_ += "\\n"; return;
      case '\r': out_ += "\\r"; return;
      case '\t': out_ += "\\t"; return;
      default: break;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
    out_ += buf;
  }
  void Quote8(std::string_view s) {
    out_ += '"';
    for (char ch : s) {
      unsigned char c = static_cast<unsigned char>(ch);
      if (c < 0x20 || c == '"' || c == '\\') Escape(c);
      else out_ += ch;
    }
    out_ += '"';
  }
  void Quote16(std::u16string_view s) {
    out_ += '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
      char16_t c = s[i];
      bool high = c >= 0xD800 && c <= 0xDBFF;
      bool low = c >= 0xDC00 && c <= 0xDFFF;
      if (high && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        out_ += ToUtf8(s.substr(i, 2));
        ++i;
      } else if (high || low || c < 0x20 || c == u'"' || c == u'\\') {
        Escape(c);
      } else {
        out_ += ToUtf8(s.substr(i, 1));
      }
    }
    out_ += '"';
  }

  std::string out_;
  std::vector<bool> first_;
  bool afterKey_ = false;
};

}  // namespace touch
