// The package envelope and the container found in it: every header field that
// does not fit is refused with its reason, stored pieces are read where they lie,
// zstd pieces are unpacked as they are read and must unpack to exactly their
// share, a tree read from them is the bare container's, and the digest tells a
// single flipped bit.
#include "core/package_envelope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/byte_reader.h"
#include "core/install_plan.h"
#include "core/package_container.h"
#include "core/package_writer.h"
#include "tests/core/envelope_for_tests.h"

namespace touch {
namespace {

// A container of n bytes that compresses well: one file of repeated text.
Bytes Container(std::size_t fileSize) {
  std::string text;
  while (text.size() < fileSize) text += "touch panel " + std::to_string(text.size() % 97) + "\n";
  text.resize(fileSize);
  PackageSpec package;
  package.root = u"R";
  package.AddFile(u"f.txt", text);
  package.script.CompanyFolder(u"C");
  const std::string bytes = BuildPackageBytes(package);
  return Bytes(bytes.begin(), bytes.end());
}

// The whole container as the PackageContainer reads it, in whichever form.
Bytes ReadAll(const PackageContainer& c) {
  Bytes out;
  const bool read = c.Read(0, c.size(), [&out](const std::uint8_t* bytes, std::size_t n) {
    out.insert(out.end(), bytes, bytes + n);
    return true;
  });
  if (!read) out.clear();
  return out;
}

Bytes ContentsOf(const PackageFile& f) {
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(f.data.CopyTo(f.size, out));
  return out;
}

void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(PackageEnvelope, EachFormOpensToTheSameContainer) {
  const Bytes container = Container(300000);
  struct Case {
    const char* name;
    std::uint32_t pieceSize;
    std::vector<PieceForm> forms;
    bool borrowed;
  } cases[] = {
      {"one stored piece", kLargestPiece, {PieceForm::kStored}, true},
      {"one zstd piece", kLargestPiece, {PieceForm::kZstd}, false},
      {"stored pieces", kSmallestPiece, {PieceForm::kStored}, true},
      {"zstd pieces", kSmallestPiece, {PieceForm::kZstd}, false},
      {"both forms in turn", kSmallestPiece, {PieceForm::kZstd, PieceForm::kStored}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes env = MakeEnvelope(container, c.pieceSize, c.forms);
    Envelope e;
    ASSERT_EQ(ReadEnvelope(env.data(), env.size(), e), EnvelopeStatus::kRead);
    EXPECT_EQ(e.pieces.size(), (container.size() + c.pieceSize - 1) / c.pieceSize);
    EXPECT_EQ(e.pieces.back().containerOffset + e.pieces.back().containerSize, container.size());
    PackageContainer opened;
    ASSERT_TRUE(opened.Open(env.data(), env.size()));
    EXPECT_TRUE(opened.enveloped());
    ASSERT_EQ(opened.size(), container.size());
    EXPECT_EQ(ReadAll(opened), container);
    // Stored pieces are the container where it lies in the envelope: no copy.
    // Compressed ones are unpacked as they are read, never whole.
    EXPECT_EQ(opened.data() != nullptr && opened.data() >= env.data() && opened.data() < env.data() + env.size(),
              c.borrowed);
    EXPECT_EQ(opened.pieces() != nullptr, !c.borrowed);
    EXPECT_TRUE(opened.Check().Whole());
    EXPECT_TRUE(CheckEnvelope(e).Whole());
    InstallPlan plan;
    ASSERT_TRUE(LoadPackage(opened, plan));
    InstallPlan bare;
    ASSERT_TRUE(LoadPackage(container.data(), container.size(), bare));
    EXPECT_EQ(ContentsOf(*plan.tree->allFiles.front()), ContentsOf(*bare.tree->allFiles.front()));
  }
}

// A tree read from compressed pieces is the tree of the bare container: the same
// files in the same order, each read whole across the pieces it straddles, and
// the pieces unpacked as they are reached, not once per field.
TEST(PackageEnvelope, ATreeReadFromPiecesReadsEveryFileAsTheBareContainer) {
  PackageSpec package;
  package.root = u"R";
  for (int i = 0; i < 40; ++i) {
    std::string text;
    const std::size_t size = (i * 7919) % 90000 + (i % 5 == 0 ? 0 : 1);
    while (text.size() < size) text += "file " + std::to_string(i) + " line " + std::to_string(text.size()) + "\n";
    text.resize(size);
    const std::u16string name = u"f" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                std::u16string(1, static_cast<char16_t>(u'0' + i / 26)) + u".txt";
    package.AddFile(i % 3 == 0 ? name : (i % 3 == 1 ? u"d\\" : u"d\\e\\") + name, text);
  }
  package.script.CompanyFolder(u"C");
  const std::string built = BuildPackageBytes(package);
  const Bytes container(built.begin(), built.end());
  const Bytes env = MakeEnvelope(container, kSmallestPiece, {PieceForm::kZstd, PieceForm::kZstd, PieceForm::kStored});

  InstallPlan bare, pieced;
  ASSERT_TRUE(LoadPackage(container.data(), container.size(), bare));
  PackageContainer opened;
  ASSERT_TRUE(opened.Open(env.data(), env.size()));
  ASSERT_NE(opened.pieces(), nullptr);
  // As in setup.exe, the check reads every piece on a thread of its own while
  // the tree is read.
  EnvelopeCheck concurrent;
  std::thread check([&] { concurrent = opened.Check(); });
  ASSERT_TRUE(LoadPackage(opened, pieced));
  check.join();
  EXPECT_TRUE(concurrent.Whole());
  EXPECT_EQ(pieced.companyFolder, u"C");
  ASSERT_EQ(pieced.tree->allFiles.size(), bare.tree->allFiles.size());
  for (std::size_t i = 0; i < bare.tree->allFiles.size(); ++i) {
    const PackageFile& b = *bare.tree->allFiles[i];
    const PackageFile& p = *pieced.tree->allFiles[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(p.name, b.name);
    EXPECT_EQ(p.directory ? p.directory->name : u"", b.directory ? b.directory->name : u"");
    ASSERT_EQ(p.size, b.size);
    EXPECT_EQ(p.data.inContainer(), p.size != 0);
    EXPECT_EQ(p.data == nullptr, p.size == 0);
    EXPECT_EQ(ContentsOf(p), ContentsOf(b));
  }
  // The check, the tree's reading and one walk over the files, head first as the
  // installer writes them, unpack each compressed piece about three times; a
  // cache that kept nothing would unpack one for every field and slice.
  std::size_t compressed = 0;
  for (const auto& piece : opened.envelope().pieces) compressed += piece.form == PieceForm::kZstd;
  const auto& cache = static_cast<const PieceCache&>(*opened.pieces());
  EXPECT_LE(cache.unpacked(), 3 * compressed + 3);
  // A check after it reads every byte once more and finds the container whole.
  EXPECT_TRUE(opened.Check().Whole());
}

// Compressed pieces are unpacked when they are reached: one that does not
// unpack fails the reading of what lies in it, and the check, not the opening.
TEST(PackageEnvelope, APieceThatDoesNotUnpackFailsWhatLiesInIt) {
  const Bytes container = Container(300000);  // one file across five pieces
  const Bytes env = MakeEnvelope(container, kSmallestPiece, {PieceForm::kZstd},
                                 [](std::size_t i, Bytes& p) { if (i == 3) p.assign(100, 0x55); });
  PackageContainer opened;
  ASSERT_TRUE(opened.Open(env.data(), env.size()));
  InstallPlan plan;
  ASSERT_TRUE(LoadPackage(opened, plan));
  const PackageFile& f = *plan.tree->allFiles.front();
  std::size_t read = 0;
  EXPECT_FALSE(f.data.Visit(f.size, [&read](const std::uint8_t*, std::size_t n) {
    read += n;
    return true;
  }));
  EXPECT_LT(read, f.size);
  const EnvelopeCheck check = opened.Check();
  EXPECT_FALSE(check.unpacked);
  EXPECT_FALSE(check.Whole());
}



TEST(PackageEnvelope, ABareContainerIsBorrowedAndCarriesNoDigest) {
  const Bytes container = Container(1000);
  PackageContainer opened;
  ASSERT_TRUE(opened.Open(container.data(), container.size()));
  EXPECT_FALSE(opened.enveloped());
  EXPECT_EQ(opened.data(), container.data());
  EXPECT_EQ(opened.size(), container.size());
  EXPECT_TRUE(opened.Check().Whole());
}

TEST(PackageEnvelope, AFlippedBitInTheContainerChangesTheDigest) {
  const Bytes container = Container(200000);
  for (PieceForm form : {PieceForm::kStored, PieceForm::kZstd}) {
    // A stored piece is flipped where it lies; a zstd piece before it is packed, as
    // a damaged build machine would leave it.
    Bytes changed = container;
    changed[150000] ^= 0x04;
    Bytes env = MakeEnvelope(changed, kSmallestPiece, {form});
    const Bytes whole = MakeEnvelope(container, kSmallestPiece, {form});
    std::memcpy(env.data() + 24, whole.data() + 24, 8);  // the digest of the undamaged container
    PackageContainer opened;
    ASSERT_TRUE(opened.Open(env.data(), env.size()));
    const EnvelopeCheck check = opened.Check();
    EXPECT_TRUE(check.unpacked);
    EXPECT_FALSE(check.Whole());
    EXPECT_EQ(check.expected, ContainerDigest(container.data(), container.size()));
    EXPECT_EQ(check.found, ContainerDigest(changed.data(), changed.size()));
    Envelope e;
    ASSERT_EQ(ReadEnvelope(env.data(), env.size(), e), EnvelopeStatus::kRead);
    EXPECT_EQ(CheckEnvelope(e).found, check.found);
  }
}

TEST(PackageEnvelope, HeadersThatDoNotFitAreRefusedWithTheirReason) {
  const Bytes container = Container(150000);  // three pieces of 64 KiB
  const Bytes good = MakeEnvelope(container, kSmallestPiece, {PieceForm::kZstd, PieceForm::kStored});
  const std::size_t count = 3;
  struct Case {
    const char* name;
    std::function<void(Bytes&)> alter;
    EnvelopeStatus status;
  } cases[] = {
      {"another magic", [](Bytes& b) { b[3] ^= 0x20; }, EnvelopeStatus::kNotEnvelope},
      {"version 2", [](Bytes& b) { PutU32(b, 8, 2); }, EnvelopeStatus::kWrongVersion},
      {"version 0", [](Bytes& b) { PutU32(b, 8, 0); }, EnvelopeStatus::kWrongVersion},
      {"pieces below 64 KiB", [](Bytes& b) { PutU32(b, 16, kSmallestPiece - 1); }, EnvelopeStatus::kMalformed},
      {"pieces above 64 MiB", [](Bytes& b) { PutU32(b, 16, kLargestPiece + 1); }, EnvelopeStatus::kMalformed},
      {"one piece too few", [](Bytes& b) { PutU32(b, 20, count - 1); }, EnvelopeStatus::kMalformed},
      {"one piece too many", [](Bytes& b) { PutU32(b, 20, count + 1); }, EnvelopeStatus::kMalformed},
      {"a container longer than its pieces", [](Bytes& b) { PutU32(b, 12, 3 * kSmallestPiece + 1); },
       EnvelopeStatus::kMalformed},
      {"an unknown form", [](Bytes& b) { PutU32(b, 32 + 4, 2); }, EnvelopeStatus::kMalformed},
      {"a stored piece of another size", [](Bytes& b) { PutU32(b, 32 + 8, kSmallestPiece - 1); },
       EnvelopeStatus::kMalformed},
      {"an empty piece", [](Bytes& b) { PutU32(b, 32, 0); }, EnvelopeStatus::kMalformed},
      {"a piece past the end", [](Bytes& b) { PutU32(b, 32 + 16, 0xFFFFFF00u); }, EnvelopeStatus::kTruncated},
      {"a table past the end", [](Bytes& b) { PutU32(b, 16, kSmallestPiece); PutU32(b, 12, 0xFFFF0000u);
                                              PutU32(b, 20, 0xFFFF0000u / kSmallestPiece); },
       EnvelopeStatus::kTruncated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = good;
    c.alter(b);
    Envelope e;
    EXPECT_EQ(ReadEnvelope(b.data(), b.size(), e), c.status);
    EXPECT_TRUE(e.pieces.empty());
    PackageContainer opened;
    if (c.status == EnvelopeStatus::kNotEnvelope) continue;  // taken for a bare container
    EXPECT_FALSE(opened.Open(b.data(), b.size()));
    EXPECT_FALSE(opened.Check().Whole());
  }
  // Cut anywhere: never read, never a bare container once the magic is there.
  for (std::size_t n = 0; n < good.size(); n += (n < 64 ? 1 : 997)) {
    Envelope e;
    const EnvelopeStatus s = ReadEnvelope(good.data(), n, e);
    EXPECT_EQ(s, n < 8 ? EnvelopeStatus::kNotEnvelope : EnvelopeStatus::kTruncated) << n;
  }
}

TEST(PackageEnvelope, AZstdPieceMustUnpackToExactlyItsShare) {
  const Bytes container = Container(150000);
  const Bytes other = Container(160000);
  struct Case {
    const char* name;
    std::function<void(std::size_t, Bytes&)> alter;
  } cases[] = {
      {"a flipped bit in the frame", [](std::size_t i, Bytes& p) { if (i == 1) p[p.size() / 2] ^= 0x01; }},
      {"the frame of other bytes", [&](std::size_t i, Bytes& p) { if (i == 0) p = Zstd(other.data(), kSmallestPiece + 1); }},
      {"a second frame after it", [&](std::size_t i, Bytes& p) { if (i == 0) { Bytes more = Zstd(other.data(), 10); p.insert(p.end(), more.begin(), more.end()); } }},
      {"the frame cut short", [](std::size_t i, Bytes& p) { if (i == 2) p.resize(p.size() - 3); }},
      {"not a frame", [](std::size_t i, Bytes& p) { if (i == 0) p.assign(100, 0x55); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes env = MakeEnvelope(container, kSmallestPiece, {PieceForm::kZstd}, c.alter);
    Envelope e;
    ASSERT_EQ(ReadEnvelope(env.data(), env.size(), e), EnvelopeStatus::kRead);
    PackageContainer opened;
    const bool opens = opened.Open(env.data(), env.size());
    // A flipped bit inside a frame may still unpack (zstd carries no checksum of its
    // own here): then the digest tells.
    EXPECT_FALSE(opens && opened.Check().Whole());
    EXPECT_FALSE(CheckEnvelope(e).Whole());
    if (!opens) {
      EXPECT_EQ(opened.status(), EnvelopeStatus::kMalformed);
      EXPECT_EQ(opened.Check().expected, ContainerDigest(container.data(), container.size()));
    }
  }
}

TEST(PackageEnvelope, ReadAsABareContainerTheEnvelopeIsRejected) {
  // What a setup.exe that knows no envelope does with one.
  for (std::size_t size : {100u, 300000u}) {
    const Bytes env = MakeEnvelope(Container(size), kSmallestPiece, {PieceForm::kStored});
    InstallPlan plan;
    EXPECT_FALSE(LoadPackage(env.data(), env.size(), plan));
    EXPECT_FALSE(plan.tree);
  }
}

TEST(PackageEnvelope, DigestTextIsSixteenHexDigits) {
  EXPECT_EQ(DigestText(0), u"0000000000000000");
  EXPECT_EQ(DigestText(0x0123456789abcdefull), u"0123456789abcdef");
  EXPECT_EQ(DigestText(~0ull), u"ffffffffffffffff");
  // Fed in pieces or at once: the same digest.
  const Bytes c = Container(70000);
  DigestStream s;
  s.Add(c.data(), 1);
  s.Add(c.data() + 1, 65535);
  s.Add(c.data() + 65536, c.size() - 65536);
  EXPECT_EQ(s.Result(), ContainerDigest(c.data(), c.size()));
}

}  // namespace
}  // namespace touch
