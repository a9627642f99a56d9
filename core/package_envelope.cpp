// Reader of the package envelope (layout in package_envelope.h).
//
// The envelope is untrusted bytes like the container: every field is read through
// a ByteReader, the piece table is checked against the container size before a
// single piece is unpacked, and a piece must unpack to exactly its share.
#include "core/package_envelope.h"

#include <algorithm>
#include <cstring>

#include "core/byte_reader.h"

#define XXH_STATIC_LINKING_ONLY
#include <common/xxhash.h>  // zstd's copy of XXH64
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

namespace touch {

// True for an envelope without pieces as well, which is how an empty container is treated as
// stored.
bool Envelope::AllStored() const {
  for (const auto& p : pieces) {
    if (p.form != PieceForm::kStored) return false;
  }
  return true;
}

bool HasEnvelopeMagic(const std::uint8_t* bytes, std::size_t size) {
  return bytes != nullptr && size >= sizeof kEnvelopeMagic &&
         std::memcmp(bytes, kEnvelopeMagic, sizeof kEnvelopeMagic) == 0;
}

EnvelopeStatus ReadEnvelope(const std::uint8_t* bytes, std::size_t size, Envelope& out) {
  // out is cleared first and filled only at the end from the local e, so a failure at any step
  // leaves it empty.
  out = Envelope{};
  if (!HasEnvelopeMagic(bytes, size)) return EnvelopeStatus::kNotEnvelope;
  ByteReader r(bytes, size, sizeof kEnvelopeMagic);
  Envelope e;
  std::uint32_t count, digestLow, digestHigh;
  if (!r.u32(e.version)) return EnvelopeStatus::kTruncated;
  // Tested before the other fields are read, so a foreign version is reported as such even when
  // the rest of the header is cut off.
  if (e.version != kEnvelopeVersion) return EnvelopeStatus::kWrongVersion;
  if (!r.u32(e.containerSize) || !r.u32(e.pieceSize) || !r.u32(count) || !r.u32(digestLow) ||
      !r.u32(digestHigh))
    return EnvelopeStatus::kTruncated;
  e.digest = std::uint64_t{digestHigh} << 32 | digestLow;
  if (e.pieceSize < kSmallestPiece || e.pieceSize > kLargestPiece) return EnvelopeStatus::kMalformed;
  // Rounds up, in 64 bits because the sum can exceed 32. In small numbers, a container of 10 bytes
  // in pieces of 4 gives 13 / 4 = 3 pieces; an empty container gives 0.
  const std::uint64_t pieces = (std::uint64_t{e.containerSize} + e.pieceSize - 1) / e.pieceSize;
  if (count != pieces) return EnvelopeStatus::kMalformed;
  // The table is read whole before anything is allocated for it.
  if (r.remaining() / kPieceEntrySize < count) return EnvelopeStatus::kTruncated;

  e.pieces.resize(count);
  std::uint64_t offset = 0;
  for (auto& p : e.pieces) {
    std::uint32_t form = 0;
    // The results of these two reads need no test: the check of remaining() above made sure that
    // the whole table is there.
    r.u32(p.storedSize);
    r.u32(form);
    if (form != static_cast<std::uint32_t>(PieceForm::kStored) && form != static_cast<std::uint32_t>(PieceForm::kZstd))
      return EnvelopeStatus::kMalformed;
    p.form = static_cast<PieceForm>(form);
    p.containerOffset = static_cast<std::uint32_t>(offset);
    // Each piece but the last has the full pieceSize, and the last takes the rest: 4, 4 and 2 for
    // a container of 10. The count check above keeps offset below containerSize in every round, so
    // the subtraction cannot wrap and no share is 0.
    p.containerSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(e.pieceSize, e.containerSize - offset));
    offset += p.containerSize;
    if (p.form == PieceForm::kStored && p.storedSize != p.containerSize) return EnvelopeStatus::kMalformed;
    // A stored piece of size 0 has already failed the test above, so this one catches compressed
    // pieces.
    if (p.storedSize == 0) return EnvelopeStatus::kMalformed;
  }
  // The pieces' bytes follow the table back to back in table order, which lets stored pieces serve
  // as one run. They are borrowed from the package, not copied.
  for (auto& p : e.pieces) {
    if (!r.bytes(p.storedSize, p.bytes)) return EnvelopeStatus::kTruncated;
  }
  out = std::move(e);
  return EnvelopeStatus::kRead;
}

bool IsOneFrameOfItsShare(const EnvelopePiece& piece) {
  // The first test demands that a single frame fills the piece, the second that it declares
  // exactly the piece's share. zstd reports errors and an unknown content size as values near the
  // top of their types, which match neither size.
  return ZSTD_findFrameCompressedSize(piece.bytes, piece.storedSize) == piece.storedSize &&
         ZSTD_getFrameContentSize(piece.bytes, piece.storedSize) == piece.containerSize;
}

struct PieceDecoder::Context {
  // Null when zstd cannot allocate it. Unpack tests for that, and ZSTD_freeDCtx accepts null.
  ZSTD_DCtx* dctx = ZSTD_createDCtx();
  ~Context() { ZSTD_freeDCtx(dctx); }
};

PieceDecoder::PieceDecoder() : context_(std::make_unique<Context>()) {}
// Defined here, where Context is complete, because the unique_ptr needs the whole type to delete
// it.
PieceDecoder::~PieceDecoder() = default;

// out must have room for piece.containerSize bytes. The context is reused from piece to piece, so
// one decoder must not unpack on two threads at once.
bool PieceDecoder::Unpack(const EnvelopePiece& piece, std::uint8_t* out) {
  switch (piece.form) {
    case PieceForm::kStored:
      std::memcpy(out, piece.bytes, piece.containerSize);
      return true;
    case PieceForm::kZstd: {
      if (!context_->dctx || !IsOneFrameOfItsShare(piece)) return false;
      // The piece's share is passed as the output's capacity, so zstd cannot write past it
      // whatever the frame holds.
      const std::size_t n = ZSTD_decompressDCtx(context_->dctx, out, piece.containerSize, piece.bytes, piece.storedSize);
      return !ZSTD_isError(n) && n == piece.containerSize;
    }
  }
  return false;
}

std::uint64_t ContainerDigest(const std::uint8_t* bytes, std::size_t size) {
  // The seed 0 is the one DigestStream starts with, so both give the same digest for the same
  // bytes.
  return XXH64(size ? bytes : nullptr, size, 0);
}

struct DigestStream::State {
  XXH64_state_t xxh;
};

DigestStream::DigestStream() : state_(std::make_unique<State>()) { XXH64_reset(&state_->xxh, 0); }
DigestStream::~DigestStream() = default;
void DigestStream::Add(const std::uint8_t* bytes, std::size_t size) {
  if (size) XXH64_update(&state_->xxh, bytes, size);
}
// Taking the digest leaves the state as it is, so more bytes can be added afterwards.
std::uint64_t DigestStream::Result() const { return XXH64_digest(&state_->xxh); }

std::u16string DigestText(std::uint64_t digest) {
  static const char16_t kHex[] = u"0123456789abcdef";
  std::u16string s(16, u'0');
  // Fills the text from its right end, lowest four bits first: 0x1A puts "a" at 15 and "1" at 14,
  // and the rest become zeros.
  for (int i = 15; i >= 0; --i, digest >>= 4) s[i] = kHex[digest & 0xF];
  return s;
}

EnvelopeCheck CheckEnvelope(const Envelope& envelope) {
  EnvelopeCheck check;
  check.expected = envelope.digest;
  DigestStream digest;
  if (envelope.AllStored()) {
    // The stored pieces are the container's bytes where they lie: nothing to copy.
    for (const auto& p : envelope.pieces) digest.Add(p.bytes, p.storedSize);
  } else {
    // One buffer serves all pieces in turn. A container smaller than pieceSize has a single piece,
    // so its own size is enough.
    std::vector<std::uint8_t> piece(std::min(envelope.pieceSize, envelope.containerSize));
    PieceDecoder decoder;
    for (const auto& p : envelope.pieces) {
      if (!decoder.Unpack(p, piece.data())) return check;
      digest.Add(piece.data(), p.containerSize);
    }
  }
  // Says only that every piece could be read. Whether the container is intact shows when found is
  // compared with expected.
  check.unpacked = true;
  check.found = digest.Result();
  return check;
}

}  // namespace touch
