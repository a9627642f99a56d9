// The contents of one package file: a borrowed view of the package's bytes, or,
// for a node put together by hand, a buffer of its own.
//
// A tree read by LoadPackage borrows: each node points at its contents where they
// lie inside the bytes LoadPackage was given, so reading a package costs no copy
// and the package is held once. Whoever hands those bytes to LoadPackage keeps
// them for as long as the tree is used (package_tree.h says who that is).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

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

  const std::uint8_t* get() const { return view_; }
  // Writable only where the node owns its buffer: a borrowed view is package
  // bytes (a read-only resource section in setup.exe) and is never written.
  std::uint8_t* get() { return owned_ ? owned_.get() : const_cast<std::uint8_t*>(view_); }
  const std::uint8_t& operator[](std::size_t i) const { return view_[i]; }
  explicit operator bool() const { return view_ != nullptr; }
  bool owned() const { return owned_ != nullptr; }
  friend bool operator==(const FileContents& c, std::nullptr_t) { return c.view_ == nullptr; }

 private:
  std::unique_ptr<std::uint8_t[]> owned_;
  const std::uint8_t* view_ = nullptr;
};

}  // namespace touch
