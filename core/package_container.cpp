// Finding the container inside a package's bytes (package_container.h).
#include "core/package_container.h"

namespace touch {

bool PackageContainer::Open(const std::uint8_t* bytes, std::size_t size) {
  *this = PackageContainer();
  status_ = ReadEnvelope(bytes, size, envelope_);
  switch (status_) {
    case EnvelopeStatus::kNotEnvelope:
      data_ = bytes;
      size_ = size;
      return true;
    case EnvelopeStatus::kRead:
      break;
    case EnvelopeStatus::kWrongVersion:
    case EnvelopeStatus::kTruncated:
    case EnvelopeStatus::kMalformed:
      return false;
  }
  if (envelope_.AllStored()) {
    data_ = envelope_.pieces.empty() ? nullptr : envelope_.pieces.front().bytes;
    size_ = envelope_.containerSize;
    return true;
  }
  if (!UnpackContainer(envelope_, unpacked_)) {
    // The header stays: its digest is what the run log names as expected.
    status_ = EnvelopeStatus::kMalformed;
    return false;
  }
  data_ = unpacked_.data();
  size_ = unpacked_.size();
  return true;
}

EnvelopeCheck PackageContainer::Check() const {
  EnvelopeCheck check;
  check.expected = envelope_.digest;
  switch (status_) {
    case EnvelopeStatus::kNotEnvelope:
      // A bare container carries no digest: nothing to compare, nothing found wrong.
      check.unpacked = true;
      return check;
    case EnvelopeStatus::kRead:
      check.unpacked = true;
      check.found = ContainerDigest(data_, size_);
      return check;
    case EnvelopeStatus::kWrongVersion:
    case EnvelopeStatus::kTruncated:
    case EnvelopeStatus::kMalformed:
      return check;
  }
  return check;
}

}  // namespace touch
