// Finding the container inside a package's bytes (package_container.h).
#include "core/package_container.h"

#include "core/package_tree.h"

namespace touch {

bool PackageContainer::Open(const std::uint8_t* bytes, std::size_t size) {
  *this = PackageContainer();
  // envelope_ is filled only for kRead; after each other status it is an empty Envelope.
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
    // The first piece's address stands for the whole container, since stored pieces follow each
    // other without gaps. A container of size 0 has no pieces, hence the null.
    data_ = envelope_.pieces.empty() ? nullptr : envelope_.pieces.front().bytes;
    size_ = envelope_.containerSize;
    return true;
  }
  // data_ stays null here. Open sets either data_ or pieces_, never both, and Read and LoadPackage
  // choose their way by pieces_.
  pieces_ = std::make_unique<PieceCache>(envelope_);
  size_ = envelope_.containerSize;
  return true;
}

bool PackageContainer::Read(std::uint64_t offset, std::size_t size, const ByteSliceVisitor& visit) const {
  if (pieces_) return ReadRange(*pieces_, offset, size, visit);
  // Subtracting avoids the overflow that offset + size could have, and the first test keeps the
  // subtraction from wrapping. With size_ 100, offset 90 and size 20, only 10 bytes are left and
  // the read is refused.
  if (offset > size_ || size_ - offset < size) return false;
  // An empty read succeeds without calling visit, as data_ may be null then.
  return size == 0 || visit(data_ + offset, size);
}

EnvelopeCheck PackageContainer::Check() const {
  EnvelopeCheck check;
  check.expected = envelope_.digest;
  switch (status_) {
    case EnvelopeStatus::kNotEnvelope:
      // A bare container carries no digest: nothing to compare, nothing found wrong.
      check.unpacked = true;
      return check;
    case EnvelopeStatus::kRead: {
      DigestStream digest;
      check.unpacked = Read(0, size_, [&digest](const std::uint8_t* bytes, std::size_t n) {
        digest.Add(bytes, n);
        return true;
      });
      // The digest of a read that stopped halfway would say nothing about the container, so found
      // is set only after a full one.
      if (check.unpacked) check.found = digest.Result();
      return check;
    }
    case EnvelopeStatus::kWrongVersion:
    case EnvelopeStatus::kTruncated:
    case EnvelopeStatus::kMalformed:
      return check;
  }
  return check;
}

bool LoadPackage(const PackageContainer& container, InstallPlan& plan, bool* scriptComplete,
                 std::u16string* brokenName) {
  if (container.pieces()) return LoadPackage(*container.pieces(), plan, scriptComplete, brokenName);
  return LoadPackage(container.data(), container.size(), plan, scriptComplete, brokenName);
}

}  // namespace touch
