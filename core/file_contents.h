// The contents of one package file: a borrowed view of the package's bytes, a
// range of a container unpacked piece by piece, or, for a node put together by
// hand, a buffer of its own.
//
// A tree read by LoadPackage borrows: each node points at its contents where they
// lie inside the bytes LoadPackage was given, so reading a package costs no copy
// and the package is held once. Whoever hands those bytes to LoadPackage keeps
// them for as long as the tree is used (package_tree.h says who that is). A tree
// read from a compressed envelope names where its contents lie in the container
// instead, and they are unpacked as they are read (Visit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/container_reader.h"

namespace touch {

class FileContents {
 public:
  FileContents() = default;
  FileContents(std::nullptr_t) {}  // no contents: an empty file
  FileContents(FileContents&&) = default;
  FileContents& operator=(FileContents&&) = default;

  // Takes ownership of a buffer (a node built without a package).
  FileContents(std::unique_ptr<std::uint8_t[]> owned) : owned_(std::move(owned)), view_(owned_.get()) {}
  // Borrows bytes that someone else keeps alive; null for an empty file.
  static FileContents Borrow(const std::uint8_t* bytes) {
    FileContents c;
    c.view_ = bytes;
    return c;
  }
  // Bytes that lie at offset in a container that someone else keeps alive.
  static FileContents InContainer(const ContainerReader* reader, std::uint64_t offset) {
    FileContents c;
    c.reader_ = reader;
    c.offset_ = offset;
    return c;
  }

  // The bytes in one run of memory; null when they lie in a container read in
  // pieces, which only Visit and CopyTo read.
  const std::uint8_t* get() const { return view_; }
  // Writable only where the node owns its buffer: a borrowed view is package
  // bytes (a read-only resource section in setup.exe) and is never written.
  std::uint8_t* get() { return owned_ ? owned_.get() : const_cast<std::uint8_t*>(view_); }
  const std::uint8_t& operator[](std::size_t i) const { return view_[i]; }
  explicit operator bool() const { return view_ != nullptr || reader_ != nullptr; }
  bool owned() const { return owned_ != nullptr; }
  bool inContainer() const { return reader_ != nullptr; }
  friend bool operator==(const FileContents& c, std::nullptr_t) { return !c; }

  // Hands the first size bytes to visit, in one slice or, from a container read in
  // pieces, one per piece they lie in; false when they cannot be read or visit
  // stops. Nothing to visit (size 0) is true; contents missing for a size that is
  // not 0 are false.
  bool Visit(std::size_t size, const ByteSliceVisitor& visit) const {
    if (size == 0) return true;
    if (reader_) return ReadRange(*reader_, offset_, size, visit);
    return view_ != nullptr && visit(view_, size);
  }
  // The first size bytes, copied (for the few small files that are read, not written).
  bool CopyTo(std::size_t size, std::vector<std::uint8_t>& out) const {
    out.clear();
    out.reserve(size);
    return Visit(size, [&out](const std::uint8_t* bytes, std::size_t n) {
      out.insert(out.end(), bytes, bytes + n);
      return true;
    });
  }

 private:
  std::unique_ptr<std::uint8_t[]> owned_;
  const std::uint8_t* view_ = nullptr;
  const ContainerReader* reader_ = nullptr;
  std::uint64_t offset_ = 0;
};

}  // namespace touch
