// Bounds-checked cursor over a byte buffer, shared by every reader of our binary
// formats (package container, install script, install log).
//
// The formats are little-endian and unaligned: every field starts at the byte after
// the previous one, strings are UTF-16LE and end with a 16-bit zero. A read that
// would leave the buffer fails and leaves the cursor where it was; nothing ever reads
// outside [data, data + size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace touch {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size, std::size_t pos = 0)
      : data_(data), size_(size), pos_(pos) {}

  std::size_t pos() const { return pos_; }
  std::size_t size() const { return size_; }
  std::size_t remaining() const { return pos_ <= size_ ? size_ - pos_ : 0; }
  bool at_end() const { return pos_ >= size_; }
  const std::uint8_t* data() const { return data_; }

  // Moves to an absolute offset; false when it lies beyond the end.
  bool seek(std::size_t pos) {
    if (pos > size_) return false;
    pos_ = pos;
    return true;
  }
  bool skip(std::size_t n) {
    if (n > remaining()) return false;
    pos_ += n;
    return true;
  }

  bool u8(std::uint8_t& out) {
    if (remaining() < 1) return false;
    out = data_[pos_++];
    return true;
  }
  bool u32(std::uint32_t& out) {
    if (remaining() < 4) return false;
    out = static_cast<std::uint32_t>(data_[pos_]) |
          static_cast<std::uint32_t>(data_[pos_ + 1]) << 8 |
          static_cast<std::uint32_t>(data_[pos_ + 2]) << 16 |
          static_cast<std::uint32_t>(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  bool i32(std::int32_t& out) {
    std::uint32_t v;
    if (!u32(v)) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }

  // Reads a zero-terminated UTF-16LE string of at most max_units units (terminator
  // not counted) and moves past its terminator. Fails when no terminator lies within
  // the buffer or the string is longer than max_units.
  bool str16(std::u16string& out, std::size_t max_units = 259) {
    std::size_t p = pos_;
    std::u16string s;
    for (;;) {
      if (p > size_ || size_ - p < 2) return false;
      char16_t c = static_cast<char16_t>(data_[p] | (data_[p + 1] << 8));
      p += 2;
      if (c == 0) break;
      if (s.size() == max_units) return false;
      s.push_back(c);
    }
    out = std::move(s);
    pos_ = p;
    return true;
  }

  // A view of the next n bytes, moving past them.
  bool bytes(std::size_t n, const std::uint8_t*& out) {
    if (n > remaining()) return false;
    out = data_ + pos_;
    pos_ += n;
    return true;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_;
};

// Appends little-endian fields, the writing twin of ByteReader.
class ByteWriter {
 public:
  std::string& buffer() { return buf_; }
  const std::string& buffer() const { return buf_; }
  void u8(std::uint8_t v) { buf_.push_back(static_cast<char>(v)); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) buf_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void str16(std::u16string_view s) {
    for (char16_t c : s) {
      buf_.push_back(static_cast<char>(c & 0xFF));
      buf_.push_back(static_cast<char>(c >> 8));
    }
    buf_.push_back('\0');
    buf_.push_back('\0');
  }
  void raw(const void* p, std::size_t n) { buf_.append(static_cast<const char*>(p), n); }
  void patch_u32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) buf_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  std::size_t size() const { return buf_.size(); }

 private:
  std::string buf_;
};

}  // namespace touch
