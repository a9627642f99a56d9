// Unpacking an envelope's pieces as they are read (piece_cache.h).
#include "core/piece_cache.h"

#include <algorithm>
#include <new>
#include <utility>

#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

namespace touch {

// One piece being unpacked into a buffer of its share, as far as it was read.
// It has a lock of its own, so that two readers unpack two pieces at once; the
// bytes below `done` never change again, so readers take them without any lock
// while another goes on unpacking further.
struct PieceCache::Unpacking {
  // The compressed input handed to zstd at a time: a reader waits for about
  // this much more of the piece than it asked for.
  static constexpr std::size_t kInputStep = std::size_t{256} << 10;

  const EnvelopePiece& piece;
  std::unique_ptr<std::uint8_t[]> bytes;
  std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> dctx{nullptr, &ZSTD_freeDCtx};
  ZSTD_outBuffer out{};
  ZSTD_inBuffer in{};
  std::mutex mutex;
  bool started = false;
  bool failed = false;

  explicit Unpacking(const EnvelopePiece& p) : piece(p) {}

  bool Start() {
    started = true;
    failed = true;
    if (!IsOneFrameOfItsShare(piece)) return false;
    bytes.reset(new (std::nothrow) std::uint8_t[piece.containerSize]);
    dctx.reset(ZSTD_createDCtx());
    if (!bytes || !dctx) return false;
    // zstd writes straight into the piece's buffer, which is its window too, so
    // it keeps no window of its own; the piece is its own limit.
    if (ZSTD_isError(ZSTD_DCtx_setParameter(dctx.get(), ZSTD_d_stableOutBuffer, 1)) ||
        ZSTD_isError(ZSTD_DCtx_setParameter(dctx.get(), ZSTD_d_windowLogMax, ZSTD_WINDOWLOG_MAX_32)))
      return false;
    out = ZSTD_outBuffer{bytes.get(), piece.containerSize, 0};
    in = ZSTD_inBuffer{piece.bytes, 0, 0};
    failed = false;
    return true;
  }

  std::size_t done() const { return out.pos; }

  // Unpacks on until the byte at `at` (from the piece's start) is there; false
  // when the frame fails, ends short of its share or leaves input over.
  bool ReachByte(std::size_t at) {
    while (!failed && out.pos <= at) {
      const std::size_t before = out.pos, consumed = in.pos;
      in.size = std::min<std::size_t>(piece.storedSize, in.pos + kInputStep);
      const std::size_t left = ZSTD_decompressStream(dctx.get(), &out, &in);
      if (ZSTD_isError(left)) failed = true;
      else if (left == 0) failed = out.pos != piece.containerSize || in.pos != piece.storedSize;
      // No byte taken and none given: the frame is cut short (or zstd stuck), and
      // the next call would do the same.
      else if (out.pos == before && in.pos == consumed) failed = true;
    }
    if (!failed && out.pos == piece.containerSize) dctx.reset();  // whole: its context is not needed again
    return !failed;
  }
};

PieceCache::PieceCache(Envelope envelope) : envelope_(std::move(envelope)) {}
PieceCache::~PieceCache() = default;

bool PieceCache::SpanAt(std::uint64_t offset, ContainerSpan& out) const {
  if (offset >= envelope_.containerSize || envelope_.pieceSize == 0) return false;
  const std::size_t index = static_cast<std::size_t>(offset / envelope_.pieceSize);
  if (index >= envelope_.pieces.size()) return false;
  const EnvelopePiece& piece = envelope_.pieces[index];
  out.offset = piece.containerOffset;
  if (piece.form == PieceForm::kStored) {
    out.bytes = piece.bytes;
    out.size = piece.containerSize;
    out.keep.reset();
    return true;
  }
  const auto at = static_cast<std::size_t>(offset - piece.containerOffset);
  std::shared_ptr<Unpacking> unpacking;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++clock_;
    Slot* slot = nullptr;
    Slot* oldest = &slots_[0];
    for (Slot& s : slots_) {
      if (s.unpacking && s.piece == index) {
        slot = &s;
        break;
      }
      if (!s.unpacking || (oldest->unpacking && s.used < oldest->used)) oldest = &s;
    }
    if (!slot) {
      // The slot's piece goes first, so that its memory can be had for the new
      // one (unless a reader still holds it).
      oldest->unpacking.reset();
      try {
        *oldest = Slot{index, std::make_shared<Unpacking>(piece), 0};
      } catch (const std::bad_alloc&) {
        return false;
      }
      ++unpacked_;
      slot = oldest;
    }
    slot->used = clock_;
    unpacking = slot->unpacking;
  }
  std::lock_guard<std::mutex> lock(unpacking->mutex);
  if (!unpacking->started) unpacking->Start();
  // A piece that failed stays failed for every reader: its slot is left to be
  // taken over by the next piece.
  if (unpacking->failed || !unpacking->ReachByte(at)) return false;
  out.bytes = unpacking->bytes.get();
  out.size = unpacking->done();
  out.keep = std::move(unpacking);
  return true;
}

std::size_t PieceCache::unpacked() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return unpacked_;
}

}  // namespace touch
