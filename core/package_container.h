// The container of a package in either of its forms: the bare container, or the
// envelope around it (package_envelope.h). LoadPackage reads the container; this
// finds it.
//
// The container is borrowed wherever it lies in one run of bytes: the bare
// container itself, or an envelope whose pieces are all stored (they are the
// container, back to back). Only an envelope with compressed pieces is unpacked,
// into a buffer the PackageContainer owns. The package's bytes must outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/package_envelope.h"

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
  // envelope's magic but the envelope cannot be read or does not unpack (status()
  // says which); bytes without the magic are taken as a bare container, which
  // LoadPackage then accepts or rejects.
  bool Open(const std::uint8_t* bytes, std::size_t size);

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool enveloped() const { return status_ != EnvelopeStatus::kNotEnvelope; }
  EnvelopeStatus status() const { return status_; }
  // The envelope's header: its digest and pieces (empty for a bare container).
  const Envelope& envelope() const { return envelope_; }
  // Whether the container's bytes match the envelope's digest. A bare container
  // carries none: nothing to compare, and the answer is true.
  EnvelopeCheck Check() const;

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  EnvelopeStatus status_ = EnvelopeStatus::kNotEnvelope;
  Envelope envelope_;
  std::vector<std::uint8_t> unpacked_;
};

}  // namespace touch
