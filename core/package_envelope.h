// The package envelope: the container (package_tree.h) as a few solid pieces, each
// stored as it is or compressed with zstd, behind a header that carries the
// digest of the whole container. pkgtool writes it (--compress, the default);
// a package built with --store is the bare container, byte for byte as before.
//
// Envelope layout (little-endian, unaligned):
//   0     8    magic 89 54 50 4B 0D 0A 1A 0A ("\x89TPK\r\n\x1a\n")
//   8     4    version, 1
//   12    4    container size C
//   16    4    piece size P: container bytes per piece, the last one holds the rest
//   20    4    piece count N = C / P rounded up
//   24    8    digest: XXH64, seed 0, of the C container bytes
//   32    8N   piece table, per piece: u32 stored size S, u32 form (0 stored, 1 zstd)
//   32+8N      the pieces, back to back in container order
// A stored piece is its container bytes (S equals their count); a zstd piece is
// one zstd frame that unpacks to exactly them. Bytes after the last piece are
// ignored, as after a container's total size.
//
// Read as a bare container, the magic gives a total size of 1,263,555,721 bytes
// and a script length of 169,478,669: a reader that knows no envelope finds its
// consistency check failed (the total alone exceeds any smaller envelope) and
// rejects it like a damaged package.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace touch {

inline constexpr std::uint8_t kEnvelopeMagic[8] = {0x89, 'T', 'P', 'K', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr std::uint32_t kEnvelopeVersion = 1;
inline constexpr std::size_t kEnvelopeHeaderSize = 32;  // before the piece table
inline constexpr std::size_t kPieceEntrySize = 8;
// The piece sizes a reader accepts: a piece is unpacked whole into one buffer.
inline constexpr std::uint32_t kSmallestPiece = std::uint32_t{64} << 10;
inline constexpr std::uint32_t kLargestPiece = std::uint32_t{64} << 20;

enum class PieceForm : std::uint32_t { kStored = 0, kZstd = 1 };

struct EnvelopePiece {
  PieceForm form = PieceForm::kStored;
  const std::uint8_t* bytes = nullptr;  // its stored bytes, inside the envelope
  std::uint32_t storedSize = 0;
  std::uint32_t containerOffset = 0;    // where its bytes lie in the container
  std::uint32_t containerSize = 0;
};

// The parsed header of an envelope; the pieces point into the envelope's bytes.
struct Envelope {
  std::uint32_t version = 0;
  std::uint32_t containerSize = 0;
  std::uint32_t pieceSize = 0;
  std::uint64_t digest = 0;
  std::vector<EnvelopePiece> pieces;

  // Every piece stored: the pieces then are the container, in one run of bytes.
  bool AllStored() const;
};

enum class EnvelopeStatus {
  kNotEnvelope,   // no magic: a bare container (or anything else)
  kRead,
  kWrongVersion,  // the magic, but a version this reader does not know
  kTruncated,     // the header, the table or a piece runs past the bytes given
  kMalformed,     // sizes that do not fit together, an unknown piece form
};

// True when the bytes start with the envelope's magic.
bool HasEnvelopeMagic(const std::uint8_t* bytes, std::size_t size);

// Parses the header and the piece table and checks that they fit together and
// inside the bytes given; it does not unpack or hash anything.
EnvelopeStatus ReadEnvelope(const std::uint8_t* bytes, std::size_t size, Envelope& out);

// Whether a zstd piece is one frame, nothing after it, that says it holds the
// piece's share: what is checked before a single byte of it is unpacked.
bool IsOneFrameOfItsShare(const EnvelopePiece& piece);

// Unpacks pieces with one zstd context, reused from piece to piece.
class PieceDecoder {
 public:
  PieceDecoder();
  ~PieceDecoder();
  PieceDecoder(const PieceDecoder&) = delete;
  PieceDecoder& operator=(const PieceDecoder&) = delete;

  // Writes the piece's piece.containerSize container bytes to out; false when
  // its stored bytes do not unpack to exactly that many.
  bool Unpack(const EnvelopePiece& piece, std::uint8_t* out);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// The container digest, in one call or fed piece by piece.
std::uint64_t ContainerDigest(const std::uint8_t* bytes, std::size_t size);
class DigestStream {
 public:
  DigestStream();
  ~DigestStream();
  DigestStream(const DigestStream&) = delete;
  DigestStream& operator=(const DigestStream&) = delete;
  void Add(const std::uint8_t* bytes, std::size_t size);
  std::uint64_t Result() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Sixteen lowercase hexadecimal digits, as the run log and pkgtool show a digest.
std::u16string DigestText(std::uint64_t digest);

// What a check of the envelope found: the digest it carries and the one of the
// bytes it unpacks to (found is meaningful only when unpacked is true).
struct EnvelopeCheck {
  bool unpacked = false;
  std::uint64_t expected = 0;
  std::uint64_t found = 0;
  bool Whole() const { return unpacked && expected == found; }
};

// Unpacks the envelope piece by piece into one buffer of at most one piece and
// hashes it: the container is never held whole.
EnvelopeCheck CheckEnvelope(const Envelope& envelope);

}  // namespace touch
