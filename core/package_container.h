// The container of a package in either of its forms: the bare container, or the
// envelope around it (package_envelope.h). LoadPackage reads the container; this
// finds it.
//
// The container is borrowed wherever it lies in one run of bytes: the bare
// container itself, or an envelope whose pieces are all stored (they are the
// container, back to back). An envelope with compressed pieces is never unpacked
// whole: its pieces are unpacked as they are read, through the PackageContainer's
// piece cache (piece_cache.h), which a tree loaded from it refers to. The
// package's bytes must outlive it, and it must outlive its trees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/container_reader.h"
#include "core/package_envelope.h"
#include "core/piece_cache.h"

namespace touch {

// Where setup.exe carries each form: resources of type RES_DATA, the bare
// container as 199 (the only one an older setup.exe knows), the envelope as 200.
// A program carries one of them; setup.exe looks for 200 first.
inline constexpr char16_t kPackageResourceType[] = u"RES_DATA";
inline constexpr std::uint16_t kPackageResourceId = 199;
inline constexpr std::uint16_t kEnvelopeResourceId = 200;

class PackageContainer {
 public:
  PackageContainer() = default;
  PackageContainer(const PackageContainer&) = delete;
  PackageContainer& operator=(const PackageContainer&) = delete;
  PackageContainer(PackageContainer&&) = default;
  PackageContainer& operator=(PackageContainer&&) = default;

  // Finds the container in a package's bytes. False when they start with the
  // envelope's magic but its header cannot be read (status() says why); bytes
  // without the magic are taken as a bare container, which LoadPackage then
  // accepts or rejects. Whether compressed pieces unpack is found as they are
  // read: Check reads them all.
  bool Open(const std::uint8_t* bytes, std::size_t size);

  // The container in one run of bytes; null when it lies in compressed pieces.
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  // The compressed pieces, unpacked as they are read; null when data() has the
  // container. Its address stays the same when the PackageContainer moves.
  const ContainerReader* pieces() const { return pieces_.get(); }
  // Hands [offset, offset + size) of the container to visit, in either form.
  bool Read(std::uint64_t offset, std::size_t size, const ByteSliceVisitor& visit) const;
  bool enveloped() const { return status_ != EnvelopeStatus::kNotEnvelope; }
  EnvelopeStatus status() const { return status_; }
  // The envelope's header: its digest and pieces (empty for a bare container).
  const Envelope& envelope() const { return envelope_; }
  // Whether the container's bytes match the envelope's digest: every piece is
  // unpacked (the last three then stay unpacked for the trees that follow). A bare
  // container carries none: nothing to compare, and the answer is true.
  EnvelopeCheck Check() const;

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  EnvelopeStatus status_ = EnvelopeStatus::kNotEnvelope;
  Envelope envelope_;
  std::unique_ptr<PieceCache> pieces_;
};

struct InstallPlan;

// LoadPackage (package_tree.h) of the container in whichever form it was found.
bool LoadPackage(const PackageContainer& container, InstallPlan& plan, bool* scriptComplete = nullptr,
                 std::u16string* brokenName = nullptr);

}  // namespace touch
