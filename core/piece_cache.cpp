// Unpacking an envelope's pieces as they are read (piece_cache.h).
#include "core/piece_cache.h"

#include <algorithm>
#include <new>
#include <utility>

namespace touch {

PieceCache::PieceCache(Envelope envelope) : envelope_(std::move(envelope)) {}

bool PieceCache::SpanAt(std::uint64_t offset, ContainerSpan& out) const {
  if (offset >= envelope_.containerSize || envelope_.pieceSize == 0) return false;
  const std::size_t index = static_cast<std::size_t>(offset / envelope_.pieceSize);
  if (index >= envelope_.pieces.size()) return false;
  const EnvelopePiece& piece = envelope_.pieces[index];
  out.offset = piece.containerOffset;
  out.size = piece.containerSize;
  if (piece.form == PieceForm::kStored) {
    out.bytes = piece.bytes;
    out.keep.reset();
    return true;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  ++clock_;
  Slot* oldest = &slots_[0];
  for (Slot& slot : slots_) {
    if (slot.bytes && slot.piece == index) {
      slot.used = clock_;
      out.bytes = slot.bytes->data();
      out.keep = slot.bytes;
      return true;
    }
    if (!slot.bytes || (oldest->bytes && slot.used < oldest->used)) oldest = &slot;
  }
  // The slot's piece goes first, so that its memory can be had for the new one
  // (unless a reader still holds it).
  oldest->bytes.reset();
  std::shared_ptr<std::vector<std::uint8_t>> bytes;
  try {
    bytes = std::make_shared<std::vector<std::uint8_t>>(piece.containerSize);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!decoder_.Unpack(piece, bytes->data())) return false;
  ++unpacked_;
  *oldest = Slot{index, bytes, clock_};
  out.bytes = bytes->data();
  out.keep = std::move(bytes);
  return true;
}

std::size_t PieceCache::unpacked() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return unpacked_;
}

}  // namespace touch
