// The container of a compressed envelope, unpacked piece by piece as it is read,
// never whole: the pieces last used stay unpacked for the next reader (three, so
// that a reader walking back and forth over neighbouring pieces, or a tree whose
// blocks of names lie at the start of the container and the rest spread over it,
// does not unpack the same piece over and over). A piece is unpacked only as far
// as it has been read, and on from there when a reader goes further, so a reader
// of a piece's first bytes does not wait for the rest. Stored pieces are read
// where they lie in the envelope.
//
// The memory it takes is at most three pieces (64 MiB each at most), plus a piece
// that a reader on another thread still holds through its span.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/container_reader.h"
#include "core/package_envelope.h"

namespace touch {

class PieceCache final : public ContainerReader {
 public:
  // The envelope's pieces point into bytes that must outlive the cache.
  explicit PieceCache(Envelope envelope);
  ~PieceCache() override;

  std::uint64_t size() const override { return envelope_.containerSize; }
  bool SpanAt(std::uint64_t offset, ContainerSpan& out) const override;

  // How many times unpacking a piece was begun so far.
  std::size_t unpacked() const;

 private:
  struct Unpacking;
  struct Slot {
    std::size_t piece = 0;
    std::shared_ptr<Unpacking> unpacking;  // null: empty slot
    std::uint64_t used = 0;                // when it was last asked for
  };

  Envelope envelope_;
  mutable std::mutex mutex_;
  mutable std::array<Slot, 3> slots_;
  mutable std::uint64_t clock_ = 0;
  mutable std::size_t unpacked_ = 0;
};

}  // namespace touch
