// Reading a container whose bytes do not lie in one run of memory: a compressed
// envelope's, unpacked a piece at a time (piece_cache.h). Whoever reads asks for
// the run that holds an offset and takes its bytes from there; ReadRange hands a
// range over as the slices it falls into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace touch {

// One run of a container's bytes: [offset, offset + size) of the container lies
// at bytes. keep holds an unpacked piece alive for as long as the span is used,
// so a reader on another thread may drop it from the cache meanwhile.
struct ContainerSpan {
  const std::uint8_t* bytes = nullptr;
  std::uint64_t offset = 0;
  std::size_t size = 0;
  std::shared_ptr<const void> keep;
};

// Takes one slice of a range; false stops the reading.
using ByteSliceVisitor = std::function<bool(const std::uint8_t* bytes, std::size_t size)>;

// Random access to a container's bytes. Safe to use from several threads at once.
class ContainerReader {
 public:
  virtual ~ContainerReader() = default;
  virtual std::uint64_t size() const = 0;
  // The run that holds offset; false when offset lies past the end or the run
  // cannot be had (a piece that does not unpack, no memory to unpack it into).
  virtual bool SpanAt(std::uint64_t offset, ContainerSpan& out) const = 0;
};

// Hands [offset, offset + size) to visit in order, one slice per run it falls
// into; false when the range leaves the container, a run cannot be had or visit
// stops. An empty range visits nothing and is true.
bool ReadRange(const ContainerReader& reader, std::uint64_t offset, std::size_t size, const ByteSliceVisitor& visit);

// ByteReader's fields (byte_reader.h), read from [base, base + size) of a
// container through its reader: the same bounds, each field taken from the run
// it lies in, or byte by byte where it straddles two. A run that cannot be had
// fails the read like the end of the bytes.
class ContainerFieldReader {
 public:
  ContainerFieldReader(const ContainerReader& reader, std::uint64_t base, std::size_t size)
      : reader_(&reader), base_(base), size_(size) {}

  std::size_t pos() const { return pos_; }
  std::size_t remaining() const { return pos_ <= size_ ? size_ - pos_ : 0; }
  bool seek(std::size_t pos) {
    if (pos > size_) return false;
    pos_ = pos;
    return true;
  }
  bool u32(std::uint32_t& out) {
    if (remaining() < 4) return false;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      std::uint8_t b;
      if (!At(pos_ + i, b)) return false;
      v |= std::uint32_t{b} << (8 * i);
    }
    out = v;
    pos_ += 4;
    return true;
  }
  bool i32(std::int32_t& out) {
    std::uint32_t v;
    if (!u32(v)) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }
  bool str16(std::u16string& out, std::size_t max_units = 259) {
    std::size_t p = pos_;
    std::u16string s;
    for (;;) {
      std::uint8_t lo, hi;
      if (p > size_ || size_ - p < 2 || !At(p, lo) || !At(p + 1, hi)) return false;
      const char16_t c = static_cast<char16_t>(lo | (hi << 8));
      p += 2;
      if (c == 0) break;
      if (s.size() == max_units) return false;
      s.push_back(c);
    }
    out = std::move(s);
    pos_ = p;
    return true;
  }
  // Moves past the next n bytes, giving where they start in the container.
  bool skip(std::size_t n, std::uint64_t& at) {
    if (n > remaining()) return false;
    at = base_ + pos_;
    pos_ += n;
    return true;
  }

 private:
  bool At(std::size_t p, std::uint8_t& out) {
    const std::uint64_t offset = base_ + p;
    if (!span_.bytes || offset < span_.offset || offset - span_.offset >= span_.size) {
      if (!reader_->SpanAt(offset, span_)) {
        span_ = ContainerSpan();
        return false;
      }
    }
    out = span_.bytes[offset - span_.offset];
    return true;
  }

  const ContainerReader* reader_;
  std::uint64_t base_;
  std::size_t size_;
  std::size_t pos_ = 0;
  ContainerSpan span_;
};

}  // namespace touch
