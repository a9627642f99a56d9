// Envelopes made by hand for the tests: a container cut into pieces of a given
// size, each stored or compressed with zstd, behind the header pkgtool writes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/byte_reader.h"
#include "core/package_envelope.h"
#include <zstd.h>

namespace touch {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Zstd(const std::uint8_t* p, std::size_t n) {
  Bytes out(ZSTD_compressBound(n));
  out.resize(ZSTD_compress(out.data(), out.size(), p, n, 3));
  return out;
}

// An envelope around the container, each piece in the form forms[i % size].
inline Bytes MakeEnvelope(const Bytes& container, std::uint32_t pieceSize, std::vector<PieceForm> forms,
                          const std::function<void(std::size_t, Bytes&)>& alterPiece = {}) {
  const std::size_t count = (container.size() + pieceSize - 1) / pieceSize;
  std::vector<Bytes> pieces;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = i * pieceSize, n = std::min<std::size_t>(pieceSize, container.size() - at);
    const PieceForm form = forms[i % forms.size()];
    pieces.push_back(form == PieceForm::kStored ? Bytes(container.begin() + at, container.begin() + at + n)
                                                : Zstd(container.data() + at, n));
    if (alterPiece) alterPiece(i, pieces.back());
  }
  ByteWriter w;
  w.raw(kEnvelopeMagic, sizeof kEnvelopeMagic);
  w.u32(kEnvelopeVersion);
  w.u32(static_cast<std::uint32_t>(container.size()));
  w.u32(pieceSize);
  w.u32(static_cast<std::uint32_t>(count));
  const std::uint64_t digest = ContainerDigest(container.data(), container.size());
  w.u32(static_cast<std::uint32_t>(digest));
  w.u32(static_cast<std::uint32_t>(digest >> 32));
  for (std::size_t i = 0; i < count; ++i) {
    w.u32(static_cast<std::uint32_t>(pieces[i].size()));
    w.u32(static_cast<std::uint32_t>(forms[i % forms.size()]));
  }
  for (const auto& p : pieces) w.raw(p.data(), p.size());
  return Bytes(w.buffer().begin(), w.buffer().end());
}

}  // namespace touch
