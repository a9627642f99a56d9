// The container of a compressed envelope, unpacked piece by piece as it is read,
// never whole: the pieces last used stay unpacked for the next reader (two, so
// that a reader moving from one piece into the next, or a tree and a file writer
// walking in turn, does not unpack the same piece over and over). Stored pieces
// are read where they lie in the envelope.
//
// The memory it takes is at most two pieces (64 MiB each at most), plus a piece
// that a reader on another thread still holds through its span.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/container_reader.h"
#include "core/package_envelope.h"

namespace touch {

class PieceCache final : public ContainerReader {
 public:
  // The envelope's pieces point into bytes that must outlive the cache.
  explicit PieceCache(Envelope envelope);

  std::uint64_t size() const override { return envelope_.containerSize; }
  bool SpanAt(std::uint64_t offset, ContainerSpan& out) const override;

  // How many times a piece was unpacked so far.
  std::size_t unpacked() const;

 private:
  struct Slot {
    std::size_t piece = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // null: empty slot
    std::uint64_t used = 0;                                  // when it was last asked for
  };

  Envelope envelope_;
  mutable std::mutex mutex_;
  mutable PieceDecoder decoder_;
  mutable std::array<Slot, 2> slots_;
  mutable std::uint64_t clock_ = 0;
  mutable std::size_t unpacked_ = 0;
};

}  // namespace touch
