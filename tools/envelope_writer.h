// Writes the package envelope (core/package_envelope.h) around a container that
// lies in a file: the container in pieces of kDefaultPiece bytes, each compressed
// with zstd at the level given, on as many threads as the machine has, or stored
// where compression gains next to nothing (random data, compressed media).
// The same container, level and piece size always give the same bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace touch {

inline constexpr int kDefaultLevel = 19;
inline constexpr std::uint32_t kDefaultPiece = std::uint32_t{64} << 20;

struct EnvelopeStats {
  std::uint64_t containerBytes = 0;
  std::uint64_t envelopeBytes = 0;
  std::uint32_t pieces = 0;
  std::uint32_t storedPieces = 0;
  std::uint64_t digest = 0;
};

// Reads size container bytes from container (a file open for reading) and writes
// the envelope to out, which must be seekable; level 0 stores every piece. False with error set when a read,
// a write or the compressor fails.
bool WriteEnvelope(std::FILE* container, std::uint64_t size, int level, std::uint32_t pieceSize, std::FILE* out,
                   EnvelopeStats& stats, std::string& error);

}  // namespace touch
