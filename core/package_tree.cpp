// Reader of the package container and its file table (layout in package_tree.h).
//
// The package is untrusted bytes: every field is read through a ByteReader bounded
// by the table (or, for a container in compressed pieces, a ContainerFieldReader
// with the same bounds), a count is never used to allocate before its records
// have been read, and a package is rejected whole as soon as anything fails to fit.
#include "core/package_tree.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/byte_reader.h"
#include "core/container_reader.h"
#include "core/install_plan.h"
#include "core/package_names.h"
#include "core/text16.h"

namespace touch {
namespace {

std::u16string& ProgramPathStorage() {
  static std::u16string path;
  return path;
}

// The file table where it lies: one run of bytes, whose files are borrowed where
// they lie, or a range of a container read in pieces, whose files name their place
// in it. Each gives a reader of the table's fields and takes a file's contents.
struct TableInMemory {
  const std::uint8_t* table;
  std::size_t size;
  ByteReader Reader() const { return ByteReader(table, size); }
  bool Contents(ByteReader& r, std::uint32_t size, FileContents& out) const {
    const std::uint8_t* contents;
    if (!r.bytes(size, contents)) return false;
    if (size != 0) out = FileContents::Borrow(contents);
    return true;
  }
};

struct TableInPieces {
  const ContainerReader* container;
  std::uint64_t base;
  std::size_t size;
  ContainerFieldReader Reader() const { return ContainerFieldReader(*container, base, size); }
  bool Contents(ContainerFieldReader& r, std::uint32_t size, FileContents& out) const {
    std::uint64_t at;
    if (!r.skip(size, at)) return false;
    if (size != 0) out = FileContents::InContainer(container, at);
    return true;
  }
};

// Reading state shared by the recursion: the bytes of the table may be consumed
// once in total, which bounds both the work and the memory by the table size.
template <typename Table>
struct TableCursor {
  Table table;
  std::size_t budget;  // bytes of records still allowed

  bool Consume(std::size_t n) {
    if (n > budget) return false;
    budget -= n;
    return true;
  }
};

// Reads count file records at r into the given list; the list and the tree's
// all-files list get them in reading order here and are reversed later.
template <typename Table, typename Reader>
bool ReadFiles(TableCursor<Table>& c, Reader& r, std::int32_t count, PackageTree& tree, PackageDir* dir,
               std::vector<PackageFile*>& list) {
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t start = r.pos();
    std::uint32_t size;
    std::u16string name;
    FileContents contents;
    if (!r.u32(size) || !r.str16(name, kMaxPathChars) || !c.table.Contents(r, size, contents)) return false;
    if (!c.Consume(r.pos() - start)) return false;
    auto file = std::make_unique<PackageFile>();
    file->name = std::move(name);
    file->size = size;
    file->data = std::move(contents);
    file->directory = dir;
    file->tree = &tree;
    list.push_back(file.get());
    tree.allFiles.push_back(std::move(file));
  }
  return true;
}

template <typename Table, typename Reader>
bool ReadDirHeaders(TableCursor<Table>& c, Reader& r, std::int32_t count,
                    std::vector<std::unique_ptr<PackageDir>>& list) {
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t start = r.pos();
    auto dir = std::make_unique<PackageDir>();
    if (!r.u32(dir->blockOffset) || !r.i32(dir->fileCount) || !r.i32(dir->subDirCount) ||
        !r.str16(dir->name, kMaxPathChars))
      return false;
    if (!c.Consume(r.pos() - start)) return false;
    list.push_back(std::move(dir));
  }
  std::reverse(list.begin(), list.end());
  return true;
}

template <typename Table>
bool LoadDir(TableCursor<Table>& c, PackageTree& tree, PackageDir& dir, int depth) {
  if (depth > kMaxPackageDirDepth) return false;
  {
    // The reader goes before the sub-directories are read: one read in pieces
    // holds the piece it is in, and a deep tree must not hold one per level.
    auto r = c.table.Reader();
    if (!r.seek(dir.blockOffset)) return false;
    if (!ReadFiles(c, r, dir.fileCount, tree, &dir, dir.files)) return false;
    std::reverse(dir.files.begin(), dir.files.end());
    if (!ReadDirHeaders(c, r, dir.subDirCount, dir.subDirs)) return false;
  }
  for (auto& sub : dir.subDirs) {
    if (!LoadDir(c, tree, *sub, depth + 1)) return false;
  }
  return true;
}

// The root's fields, files and directory headers.
template <typename Table>
bool ReadRoot(TableCursor<Table>& c, std::u16string_view exePath, PackageTree& tree) {
  auto r = c.table.Reader();
  std::uint32_t tableSize;
  if (!r.u32(tableSize) || !r.i32(tree.rootFileCount) || !r.i32(tree.rootDirCount) ||
      !r.str16(tree.rootName, kMaxPathChars))
    return false;
  if (!c.Consume(r.pos())) return false;

  std::u16string_view folder = exePath;
  if (auto cut = folder.rfind(u'\\'); cut != std::u16string_view::npos) folder = folder.substr(0, cut);
  // A root that would not fit stays empty: the install worker sets its own before
  // anything is written, and a cut path would name a different folder.
  if (!JoinPath(tree.extractionRoot, {folder, tree.rootName})) tree.extractionRoot.clear();

  if (!ReadFiles(c, r, tree.rootFileCount, tree, nullptr, tree.rootFiles)) return false;
  std::reverse(tree.rootFiles.begin(), tree.rootFiles.end());
  return ReadDirHeaders(c, r, tree.rootDirCount, tree.rootDirs);
}

template <typename Table>
bool BuildTree(TableCursor<Table>& c, std::u16string_view exePath, PackageTree& tree) {
  if (!ReadRoot(c, exePath, tree)) return false;
  for (auto& dir : tree.rootDirs) {
    if (!LoadDir(c, tree, *dir, 1)) return false;
  }
  std::reverse(tree.allFiles.begin(), tree.allFiles.end());
  return true;
}

template <typename Table>
bool FillTree(TableCursor<Table> c, std::u16string_view exePath, PackageTree& tree) {
  FreePackageTree(tree);
  if (!BuildTree(c, exePath, tree)) {
    FreePackageTree(tree);
    return false;
  }
  return true;
}

// Where the container's parts lie, read from its head; false when its sizes do not
// fit together inside the size bytes given.
struct ContainerHead {
  std::uint32_t scriptLength = 0;
  std::uint64_t tableStart = 0;
  std::uint32_t tableSize = 0;
};
template <typename Reader>
bool ReadHead(Reader& r, std::size_t size, ContainerHead& head) {
  std::uint32_t total;
  if (!r.u32(total) || !r.u32(head.scriptLength)) return false;
  // 64-bit sums: three 32-bit fields cannot wrap around into a match.
  head.tableStart = 4ull + head.scriptLength;
  if (total > size || head.tableStart + 4 > total) return false;
  if (!r.seek(static_cast<std::size_t>(head.tableStart)) || !r.u32(head.tableSize)) return false;
  return std::uint64_t{total} == std::uint64_t{head.tableSize} + head.scriptLength + 4;
}

// Empties the plan before a load; a load that fails leaves it so.
void StartLoad(InstallPlan& plan, bool* scriptComplete) {
  if (scriptComplete) *scriptComplete = false;
  ResetInstallPlan(plan);
  if (plan.tree) {
    FreePackageTree(*plan.tree);
    plan.tree.reset();
  }
}

// Reads the script once the tree stands. A package whose names would reach
// outside their folders is rejected whole, and the folder names its script set
// give way to the ones held before.
bool FinishLoad(const std::uint8_t* script, std::size_t length, InstallPlan& plan, bool* scriptComplete,
                std::u16string* brokenName) {
  std::u16string company = plan.companyFolder, product = plan.productFolder;
  bool complete = ParseInstallScript(script, length, plan);
  if (!PackageNamesArePlain(plan, brokenName)) {
    ResetInstallPlan(plan);
    plan.tree.reset();
    plan.companyFolder = std::move(company);
    plan.productFolder = std::move(product);
    return false;
  }
  if (scriptComplete) *scriptComplete = complete;
  return true;
}

}  // namespace

void SetProgramPath(std::u16string path) { ProgramPathStorage() = std::move(path); }
const std::u16string& ProgramPath() { return ProgramPathStorage(); }

bool BuildPackageTree(const std::uint8_t* table, std::size_t size, std::u16string_view exePath,
                      PackageTree& tree) {
  return FillTree(TableCursor<TableInMemory>{{table, size}, size}, exePath, tree);
}

bool LoadPackage(const std::uint8_t* bytes, std::size_t size, InstallPlan& plan, bool* scriptComplete,
                 std::u16string* brokenName) {
  StartLoad(plan, scriptComplete);
  ByteReader r(bytes, size);
  ContainerHead head;
  if (!ReadHead(r, size, head)) return false;
  plan.tree = std::make_unique<PackageTree>();
  if (!BuildPackageTree(bytes + head.tableStart, head.tableSize, ProgramPath(), *plan.tree)) {
    plan.tree.reset();
    return false;
  }
  return FinishLoad(bytes + 4, head.scriptLength, plan, scriptComplete, brokenName);
}

bool LoadPackage(const ContainerReader& container, InstallPlan& plan, bool* scriptComplete,
                 std::u16string* brokenName) {
  StartLoad(plan, scriptComplete);
  const auto size = static_cast<std::size_t>(container.size());
  ContainerFieldReader r(container, 0, size);
  ContainerHead head;
  if (!ReadHead(r, size, head)) return false;
  plan.tree = std::make_unique<PackageTree>();
  if (!FillTree(TableCursor<TableInPieces>{{&container, head.tableStart, head.tableSize}, head.tableSize},
                ProgramPath(), *plan.tree)) {
    plan.tree.reset();
    return false;
  }
  // The script is read from a copy of its own; it is small beside the files, but
  // its length is the package's to say, so memory for it may be lacking.
  FileContents at = FileContents::InContainer(&container, 4);
  std::vector<std::uint8_t> script;
  bool copied = false;
  try {
    copied = at.CopyTo(head.scriptLength, script);
  } catch (const std::bad_alloc&) {
  }
  if (!copied) {
    plan.tree.reset();
    return false;
  }
  return FinishLoad(script.data(), script.size(), plan, scriptComplete, brokenName);
}

PackageFile* FindPackageFile(const PackageTree& tree, std::u16string_view path) {
  if (!path.empty() && path[0] == u'.') {
    path.remove_prefix(std::min<std::size_t>(2, path.size()));
  } else if (!path.empty() && path[0] == u'\\') {
    path.remove_prefix(1);
  }
  // The working buffer holds 259 characters: a longer path is not cut into a
  // shorter one that might name another file.
  if (!FitsPath(path)) return nullptr;

  std::size_t cut = path.size() > 1 ? path.rfind(u'\\') : std::u16string_view::npos;
  if (cut == 0) cut = std::u16string_view::npos;
  if (cut == std::u16string_view::npos) {
    if (path.empty()) return nullptr;
    for (PackageFile* f : tree.rootFiles) {
      if (f->name == path) return f;
    }
    return nullptr;
  }
  std::u16string_view dirPart = path.substr(0, cut);
  std::u16string_view filePart = path.substr(cut + 1);
  if (filePart.empty()) return nullptr;
  for (const auto& f : tree.allFiles) {
    if (f->directory && f->directory->name == dirPart && f->name == filePart) return f.get();
  }
  return nullptr;
}

void FreePackageTree(PackageTree& tree) {
  tree.rootFiles.clear();
  tree.rootDirs.clear();
  tree.allFiles.clear();
  tree.rootFileCount = 0;
  tree.rootDirCount = 0;
}

}  // namespace touch
