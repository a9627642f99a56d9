// Writer of package bytes; the layout is the one package_tree.h documents.
#include "core/package_writer.h"

#include <map>
#include <memory>

#include "core/byte_reader.h"

namespace touch {
namespace {

// A directory of the package while it is written: its full relative name, its files
// and its sub-directories in the order they were first named.
struct DirNode {
  std::u16string name;
  std::vector<const PackageSpec::File*> files;
  std::vector<DirNode*> subDirs;
};

class TreeBuilder {
 public:
  explicit TreeBuilder(const PackageSpec& pkg) {
    for (const auto& d : pkg.dirs) Dir(d);
    for (const auto& f : pkg.files) {
      auto cut = f.path.rfind(u'\\');
      if (cut == std::u16string::npos) {
        rootFiles_.push_back(&f);
      } else {
        Dir(f.path.substr(0, cut))->files.push_back(&f);
      }
    }
  }

  std::string Write(const PackageSpec& pkg) {
    ByteWriter w;
    w.u32(0);  // table size, patched below
    w.u32(static_cast<std::uint32_t>(rootFiles_.size()));
    w.u32(static_cast<std::uint32_t>(rootDirs_.size()));
    w.str16(pkg.root);
    WriteFiles(w, rootFiles_);
    std::vector<std::pair<std::size_t, DirNode*>> pending;
    WriteHeaders(w, rootDirs_, pending);
    // Each block goes at the end of the table; its header's offset is patched then.
    for (std::size_t k = 0; k < pending.size(); ++k) {
      auto [at, dir] = pending[k];
      w.patch_u32(at, static_cast<std::uint32_t>(w.size()));
      WriteFiles(w, dir->files);
      WriteHeaders(w, dir->subDirs, pending);
    }
    w.patch_u32(0, static_cast<std::uint32_t>(w.size()));
    return std::move(w.buffer());
  }

 private:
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

  static void WriteFiles(ByteWriter& w, const std::vector<const PackageSpec::File*>& files) {
    for (const auto* f : files) {
      w.u32(static_cast<std::uint32_t>(f->contents.size()));
      auto cut = f->path.rfind(u'\\');
      w.str16(cut == std::u16string::npos ? std::u16string_view(f->path)
                                          : std::u16string_view(f->path).substr(cut + 1));
      w.raw(f->contents.data(), f->contents.size());
    }
  }

  static void WriteHeaders(ByteWriter& w, const std::vector<DirNode*>& dirs,
                           std::vector<std::pair<std::size_t, DirNode*>>& pending) {
    for (DirNode* d : dirs) {
      pending.emplace_back(w.size(), d);
      w.u32(0);
      w.u32(static_cast<std::uint32_t>(d->files.size()));
      w.u32(static_cast<std::uint32_t>(d->subDirs.size()));
      w.str16(d->name);
    }
  }

  std::map<std::u16string, std::unique_ptr<DirNode>> nodes_;
  std::vector<const PackageSpec::File*> rootFiles_;
  std::vector<DirNode*> rootDirs_;
};

}  // namespace

void ScriptWriter::Directive(std::uint8_t key, std::initializer_list<std::u16string_view> strings) {
  RawByte(key);
  RawByte(kScriptMarker);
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

std::string BuildPackageTable(const PackageSpec& pkg) { return TreeBuilder(pkg).Write(pkg); }

std::string BuildPackageBytes(const PackageSpec& pkg) {
  return AssemblePackage(pkg.script.bytes(), BuildPackageTable(pkg));
}

std::string AssemblePackage(std::string_view scriptRecords, std::string_view table) {
  ByteWriter w;
  const auto scriptLength = static_cast<std::uint32_t>(scriptRecords.size() + 4);
  w.u32(static_cast<std::uint32_t>(table.size() + scriptLength + 4));
  w.u32(scriptLength);
  w.raw(scriptRecords.data(), scriptRecords.size());
  w.raw(table.data(), table.size());
  return std::move(w.buffer());
}

void PatchU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t PeekU32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}

}  // namespace touch
