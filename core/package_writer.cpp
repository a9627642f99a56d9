// Writer of package bytes; the layout is the one package_tree.h documents.
#include "core/package_writer.h"

#include <map>
#include <memory>

#include "core/byte_reader.h"

namespace touch {
namespace {

// A directory of the package while it is written: its full relative name, its files
// (indices into the layout's list) and its sub-directories in the order they were
// first named.
struct DirNode {
  std::u16string name;
  std::vector<std::size_t> files;
  std::vector<DirNode*> subDirs;
  std::uint64_t blockOffset = 0;  // from the table start, known after the first pass
};

// Counts the bytes a pass would write, so that the real pass knows every block's
// offset before it writes the header that names it.
class CountingSink final : public PackageSink {
 public:
  bool Bytes(const void*, std::size_t n) override {
    size += n;
    return true;
  }
  // The file index is ignored, so sizing a package needs no file contents.
  bool Contents(std::size_t, std::uint32_t n) override {
    size += n;
    return true;
  }
  std::uint64_t size = 0;
};

// Fields go through a small buffer, flushed before any contents and at the end.
class FieldWriter {
 public:
  // position belongs to the caller and counts only the bytes the sink has accepted; what still
  // waits in the buffer is not in it.
  FieldWriter(PackageSink& sink, std::uint64_t& position) : sink_(sink), position_(position) {}
  void u32(std::uint64_t v) { w_.u32(static_cast<std::uint32_t>(v)); }
  void str16(std::u16string_view s) { w_.str16(s); }
  bool Contents(std::size_t file, std::uint32_t size) {
    // The buffered fields must reach the sink first, or a file's contents would land ahead of its
    // own size and name.
    if (!Flush() || !sink_.Contents(file, size)) return false;
    position_ += size;
    return true;
  }
  bool Flush() {
    std::string& b = w_.buffer();
    if (b.empty()) return true;
    if (!sink_.Bytes(b.data(), b.size())) return false;
    position_ += b.size();
    b.clear();
    return true;
  }
  // Adds the bytes still buffered, so an offset can be taken in the middle of a run of fields
  // without flushing.
  std::uint64_t position() const { return position_ + w_.size(); }

 private:
  PackageSink& sink_;
  std::uint64_t& position_;
  ByteWriter w_;
};

class TreeBuilder {
 public:
  // Builds the directory graph from the paths alone. The layout is held by reference and must
  // outlive the builder. Directories listed explicitly come first, which fixes their order and
  // keeps empty ones; a file's path then creates any folder not yet named.
  explicit TreeBuilder(const PackageLayout& layout) : layout_(layout) {
    for (const auto& d : layout.dirs) Dir(d);
    for (std::size_t i = 0; i < layout.files.size(); ++i) {
      const std::u16string& path = layout.files[i].path;
      auto cut = path.rfind(u'\\');
      if (cut == std::u16string::npos) {
        rootFiles_.push_back(i);
      } else {
        Dir(std::u16string_view(path).substr(0, cut))->files.push_back(i);
      }
    }
  }

  // Two passes in the same order: the first only counts, and records where each
  // directory's block begins; the second writes, naming those offsets.
  std::uint64_t TableSize() {
    CountingSink counter;
    Pass(counter, true);
    return counter.size;
  }
  bool Write(PackageSink& sink) {
    // The counting pass has to run first, since it fills in tableSize_ and every blockOffset.
    // Repeating it is harmless: a pass changes nothing else, so it gives the same numbers again.
    TableSize();
    return Pass(sink, false);
  }

 private:
  bool Pass(PackageSink& sink, bool counting) {
    std::uint64_t position = 0;
    FieldWriter w(sink, position);
    // The size is unknown while counting, but the zero takes the same four bytes, so the offsets
    // of both passes agree.
    w.u32(counting ? 0 : tableSize_);
    w.u32(rootFiles_.size());
    w.u32(rootDirs_.size());
    w.str16(layout_.root);
    if (!WriteFiles(w, rootFiles_)) return false;
    std::vector<DirNode*> pending;
    WriteHeaders(w, rootDirs_, pending);
    // Each block follows the one before, in the order their headers were written.
    for (std::size_t k = 0; k < pending.size(); ++k) {
      DirNode* dir = pending[k];
      // With root "r" and one directory "a", the fixed fields and root name take 12 + 4 bytes and
      // the header 12 + 4, so the block of "a" begins at 32. A 3-byte file "f" in it adds 4 + 4 +
      // 3, for a table of 43 bytes.
      if (counting) dir->blockOffset = w.position();
      if (!WriteFiles(w, dir->files)) return false;
      WriteHeaders(w, dir->subDirs, pending);
    }
    if (!w.Flush()) return false;
    // Read only after the flush, because position leaves out buffered bytes.
    if (counting) tableSize_ = position;
    return true;
  }

  // Finds or creates the node for a path, and through recursion the folders above it: "a\b" on an
  // empty map creates both, with "a" at the root. A node joins its parent's list only when
  // created, so naming a path twice gives one header. The map owns the nodes through pointers, so
  // the raw pointers stay valid as it grows.
  DirNode* Dir(std::u16string_view path) {
    auto it = nodes_.find(std::u16string(path));
    if (it != nodes_.end()) return it->second.get();
    auto cut = path.rfind(u'\\');
    auto node = std::make_unique<DirNode>();
    node->name = std::u16string(path);
    DirNode* raw = node.get();
    nodes_.emplace(node->name, std::move(node));
    if (cut == std::u16string_view::npos) {
      rootDirs_.push_back(raw);
    } else {
      Dir(path.substr(0, cut))->subDirs.push_back(raw);
    }
    return raw;
  }

  bool WriteFiles(FieldWriter& w, const std::vector<std::size_t>& files) {
    for (std::size_t i : files) {
      const PackageLayout::File& f = layout_.files[i];
      w.u32(f.size);
      auto cut = f.path.rfind(u'\\');
      w.str16(cut == std::u16string::npos ? std::u16string_view(f.path)
                                          : std::u16string_view(f.path).substr(cut + 1));
      if (!w.Contents(i, f.size)) return false;
    }
    return true;
  }

  static void WriteHeaders(FieldWriter& w, const std::vector<DirNode*>& dirs, std::vector<DirNode*>& pending) {
    for (DirNode* d : dirs) {
      // Queued in the order the headers are written, which is the order Pass lays out the blocks.
      pending.push_back(d);
      w.u32(d->blockOffset);
      w.u32(d->files.size());
      w.u32(d->subDirs.size());
      w.str16(d->name);
    }
  }

  const PackageLayout& layout_;
  std::map<std::u16string, std::unique_ptr<DirNode>> nodes_;
  std::vector<std::size_t> rootFiles_;
  std::vector<DirNode*> rootDirs_;
  std::uint64_t tableSize_ = 0;
};

// A PackageSpec's files as a layout, and a sink that appends their contents to a string.
PackageLayout LayoutOf(const PackageSpec& pkg) {
  PackageLayout layout;
  layout.root = pkg.root;
  layout.dirs = pkg.dirs;
  // The order is kept, so an index into the layout's files also selects the same entry in
  // pkg.files, which StringSink relies on.
  for (const auto& f : pkg.files) layout.files.push_back({f.path, static_cast<std::uint32_t>(f.contents.size())});
  return layout;
}

class StringSink final : public PackageSink {
 public:
  explicit StringSink(const PackageSpec& pkg) : pkg_(pkg) {}
  bool Bytes(const void* p, std::size_t n) override {
    out.append(static_cast<const char*>(p), n);
    return true;
  }
  bool Contents(std::size_t file, std::uint32_t n) override {
    out.append(pkg_.files[file].contents.data(), n);
    return true;
  }
  std::string out;

 private:
  const PackageSpec& pkg_;
};

}  // namespace

void ScriptWriter::Directive(std::uint8_t key, std::initializer_list<std::u16string_view> strings) {
  RawByte(key);
  RawByte(kScriptMarker);
  // An empty list still leaves the marker between key and end, unlike Empty, which writes none.
  for (auto s : strings) RawString(s);
  RawByte(kScriptEnd);
}

void ScriptWriter::Empty(std::uint8_t key) {
  RawByte(key);
  RawByte(kScriptEnd);
}

void ScriptWriter::RawString(std::u16string_view s) {
  ByteWriter w;
  w.str16(s);
  bytes_.append(w.buffer());
}

void ScriptWriter::Service(std::u16string_view path, const std::optional<std::u16string>& description) {
  RawByte(kService);
  RawByte(kScriptMarker);
  RawString(path);
  // A description that is present but empty still writes its marker and an empty string; only an
  // absent one leaves both out.
  if (description) {
    RawByte(kScriptMarker);
    RawString(*description);
  }
  RawByte(kScriptEnd);
}

void ScriptWriter::DriverSet(const std::vector<DriverItem>& items) {
  RawByte(kDriverSet);
  RawByte(kScriptMarker);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The marker separates items; the first already has the one written after the key.
    if (i) RawByte(kScriptMarker);
    RawByte(items[i].slot);
    RawString(items[i].path);
  }
  RawByte(kScriptEnd);
}

void ScriptWriter::LicenseText(std::uint8_t code, std::u16string_view path) {
  RawByte(kLicenseText);
  RawByte(kScriptMarker);
  RawByte(code);
  RawString(path);
  RawByte(kScriptEnd);
}

std::string BuildPackageTable(const PackageSpec& pkg) {
  const PackageLayout layout = LayoutOf(pkg);
  StringSink sink(pkg);
  // The result needs no test, since neither method of StringSink returns false.
  TreeBuilder(layout).Write(sink);
  return std::move(sink.out);
}

std::uint64_t PackageSize(const PackageLayout& layout, std::size_t scriptRecordsSize) {
  // The 8 covers the total size and script length fields; the table size already includes its own
  // field. Ten bytes of records and a 43-byte table give 61.
  return 8 + scriptRecordsSize + TreeBuilder(layout).TableSize();
}

// The total stands at the front, so the table is measured before anything reaches the sink. For
// ten bytes of records and a 43-byte table, the script length is 14 and the total 43 + 14 + 4 =
// 61.
bool WritePackage(const PackageLayout& layout, std::string_view scriptRecords, PackageSink& sink) {
  TreeBuilder tree(layout);
  const std::uint64_t tableSize = tree.TableSize();
  ByteWriter w;
  const auto scriptLength = static_cast<std::uint32_t>(scriptRecords.size() + 4);
  w.u32(static_cast<std::uint32_t>(tableSize + scriptLength + 4));
  w.u32(scriptLength);
  w.raw(scriptRecords.data(), scriptRecords.size());
  return sink.Bytes(w.buffer().data(), w.size()) && tree.Write(sink);
}

std::string BuildPackageBytes(const PackageSpec& pkg) {
  return AssemblePackage(pkg.script.bytes(), BuildPackageTable(pkg));
}

// The table is appended as given, so it must already begin with its own size field.
std::string AssemblePackage(std::string_view scriptRecords, std::string_view table) {
  ByteWriter w;
  const auto scriptLength = static_cast<std::uint32_t>(scriptRecords.size() + 4);
  w.u32(static_cast<std::uint32_t>(table.size() + scriptLength + 4));
  w.u32(scriptLength);
  w.raw(scriptRecords.data(), scriptRecords.size());
  w.raw(table.data(), table.size());
  return std::move(w.buffer());
}

// Overwrites four bytes in place, lowest first; the string does not grow, so at + 3 must lie
// inside it.
void PatchU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t PeekU32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  // Going through unsigned char keeps a byte such as 0xFF from being sign-extended, which would
  // set all the bits above it.
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}

}  // namespace touch
