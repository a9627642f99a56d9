// The envelope's writer (envelope_writer.h). Pieces are compressed a few at a
// time, each on its own thread with its own zstd context, and written in order;
// the piece table is written last, once every stored size is known.
#include "tools/envelope_writer.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "core/byte_reader.h"
#include "core/package_envelope.h"

#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

namespace touch {
namespace {

// A piece that compresses to more than this share of its size is stored.
constexpr double kWorthCompressing = 0.97;

struct Piece {
  std::vector<std::uint8_t> container;
  std::vector<std::uint8_t> stored;
  PieceForm form = PieceForm::kStored;
  bool failed = false;
};

// Compresses one piece; leaves it to be stored when that gains next to nothing.
// A quick pass at level 1 tells first, so incompressible data never meets the
// slow levels.
void Compress(Piece& piece, int level) {
  if (level == 0) return;
  const std::size_t n = piece.container.size();
  std::vector<std::uint8_t> out(ZSTD_compressBound(n));
  std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> cctx(ZSTD_createCCtx(), &ZSTD_freeCCtx);
  if (!cctx) {
    piece.failed = true;
    return;
  }
  auto run = [&](int l) -> std::size_t {
    ZSTD_CCtx_reset(cctx.get(), ZSTD_reset_session_and_parameters);
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, l);
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_contentSizeFlag, 1);
    // The frame's own checksum would repeat what the envelope's digest proves.
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_checksumFlag, 0);
    if (l >= 10) {
      // A window as large as the piece: the piece compresses as one stream.
      int log = 10;
      while ((std::size_t{1} << log) < n && log < ZSTD_WINDOWLOG_MAX_32) ++log;
      ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_windowLog, log);
      ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_enableLongDistanceMatching, 1);
    }
    return ZSTD_compress2(cctx.get(), out.data(), out.size(), piece.container.data(), n);
  };
  std::size_t size = run(1);
  if (ZSTD_isError(size)) {
    piece.failed = true;
    return;
  }
  if (static_cast<double>(size) > kWorthCompressing * static_cast<double>(n)) return;  // stored
  if (level != 1) {
    size = run(level);
    if (ZSTD_isError(size)) {
      piece.failed = true;
      return;
    }
  }
  out.resize(size);
  piece.stored = std::move(out);
  piece.form = PieceForm::kZstd;
}

bool Write(std::FILE* out, const void* data, std::size_t n) { return std::fwrite(data, 1, n, out) == n; }

}  // namespace

bool WriteEnvelope(std::FILE* container, std::uint64_t size, int level, std::uint32_t pieceSize, std::FILE* out,
                   EnvelopeStats& stats, std::string& error) {
  stats = EnvelopeStats{};
  stats.containerBytes = size;
  const std::uint64_t count = (size + pieceSize - 1) / pieceSize;
  stats.pieces = static_cast<std::uint32_t>(count);

  // Header and table with the digest and the stored sizes still zero.
  const std::size_t headerBytes = kEnvelopeHeaderSize + kPieceEntrySize * count;
  std::vector<std::uint8_t> zero(headerBytes, 0);
  if (!Write(out, zero.data(), zero.size())) {
    error = "cannot write";
    return false;
  }

  DigestStream digest;
  std::vector<std::uint32_t> storedSizes, forms;
  const std::size_t threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::uint64_t done = 0;
  while (done < count) {
    std::vector<Piece> batch(static_cast<std::size_t>(std::min<std::uint64_t>(threads, count - done)));
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const std::uint64_t at = (done + i) * pieceSize;
      batch[i].container.resize(static_cast<std::size_t>(std::min<std::uint64_t>(pieceSize, size - at)));
      if (std::fread(batch[i].container.data(), 1, batch[i].container.size(), container) != batch[i].container.size()) {
        error = "cannot read the container back";
        return false;
      }
      digest.Add(batch[i].container.data(), batch[i].container.size());
    }
    std::vector<std::thread> workers;
    for (auto& p : batch) workers.emplace_back([&p, level] { Compress(p, level); });
    for (auto& w : workers) w.join();
    for (auto& p : batch) {
      if (p.failed) {
        error = "the compressor failed";
        return false;
      }
      const auto& bytes = p.form == PieceForm::kStored ? p.container : p.stored;
      if (!Write(out, bytes.data(), bytes.size())) {
        error = "cannot write";
        return false;
      }
      storedSizes.push_back(static_cast<std::uint32_t>(bytes.size()));
      forms.push_back(static_cast<std::uint32_t>(p.form));
      stats.envelopeBytes += bytes.size();
      if (p.form == PieceForm::kStored) ++stats.storedPieces;
    }
    done += batch.size();
  }

  stats.digest = digest.Result();
  ByteWriter header;
  header.raw(kEnvelopeMagic, sizeof kEnvelopeMagic);
  header.u32(kEnvelopeVersion);
  header.u32(static_cast<std::uint32_t>(size));
  header.u32(pieceSize);
  header.u32(static_cast<std::uint32_t>(count));
  header.u32(static_cast<std::uint32_t>(stats.digest));
  header.u32(static_cast<std::uint32_t>(stats.digest >> 32));
  for (std::size_t i = 0; i < storedSizes.size(); ++i) {
    header.u32(storedSizes[i]);
    header.u32(forms[i]);
  }
  stats.envelopeBytes += header.size();
  if (std::fseek(out, 0, SEEK_SET) != 0 || !Write(out, header.buffer().data(), header.size())) {
    error = "cannot write";
    return false;
  }
  return true;
}

}  // namespace touch
