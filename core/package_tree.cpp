// Reader of the package container and its file table (layout in package_tree.h).
//
// The package is untrusted bytes: every field is read through a ByteReader bounded
// by the table, a count is never used to allocate before its records have been
// read, and a package is rejected whole as soon as anything fails to fit.
#include "core/package_tree.h"

#include <algorithm>
#include <utility>

#include "core/byte_reader.h"
#include "core/install_plan.h"
#include "core/package_names.h"
#include "core/text16.h"

namespace touch {
namespace {

std::u16string& ProgramPathStorage() {
  static std::u16string path;
  return path;
}

// Reading state shared by the recursion: the bytes of the table may be consumed
// once in total, which bounds both the work and the memory by the table size.
struct TableCursor {
  const std::uint8_t* table;
  std::size_t size;
  std::size_t budget;  // bytes of records still allowed

  bool Consume(std::size_t n) {
    if (n > budget) return false;
    budget -= n;
    return true;
  }
};

// Reads count file records at r into the given list; the list and the tree's
// all-files list get them in reading order here and are reversed later.
bool ReadFiles(TableCursor& c, ByteReader& r, std::int32_t count, PackageTree& tree, PackageDir* dir,
               std::vector<PackageFile*>& list) {
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t start = r.pos();
    std::uint32_t size;
    std::u16string name;
    const std::uint8_t* contents;
    if (!r.u32(size) || !r.str16(name, kMaxPathChars) || !r.bytes(size, contents)) return false;
    if (!c.Consume(r.pos() - start)) return false;
    auto file = std::make_unique<PackageFile>();
    file->name = std::move(name);
    file->size = size;
    if (size != 0) file->data = FileContents::Borrow(contents);
    file->directory = dir;
    file->tree = &tree;
    list.push_back(file.get());
    tree.allFiles.push_back(std::move(file));
  }
  return true;
}

bool ReadDirHeaders(TableCursor& c, ByteReader& r, std::int32_t count,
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

bool LoadDir(TableCursor& c, PackageTree& tree, PackageDir& dir, int depth) {
  if (depth > kMaxPackageDirDepth) return false;
  ByteReader r(c.table, c.size);
  if (!r.seek(dir.blockOffset)) return false;
  if (!ReadFiles(c, r, dir.fileCount, tree, &dir, dir.files)) return false;
  std::reverse(dir.files.begin(), dir.files.end());
  if (!ReadDirHeaders(c, r, dir.subDirCount, dir.subDirs)) return false;
  for (auto& sub : dir.subDirs) {
    if (!LoadDir(c, tree, *sub, depth + 1)) return false;
  }
  return true;
}

bool BuildTree(TableCursor& c, std::u16string_view exePath, PackageTree& tree) {
  ByteReader r(c.table, c.size);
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
  if (!ReadDirHeaders(c, r, tree.rootDirCount, tree.rootDirs)) return false;
  for (auto& dir : tree.rootDirs) {
    if (!LoadDir(c, tree, *dir, 1)) return false;
  }
  std::reverse(tree.allFiles.begin(), tree.allFiles.end());
  return true;
}

}  // namespace

void SetProgramPath(std::u16string path) { ProgramPathStorage() = std::move(path); }
const std::u16string& ProgramPath() { return ProgramPathStorage(); }

bool BuildPackageTree(const std::uint8_t* table, std::size_t size, std::u16string_view exePath,
                      PackageTree& tree) {
  FreePackageTree(tree);
  TableCursor c{table, size, size};
  if (!BuildTree(c, exePath, tree)) {
    FreePackageTree(tree);
    return false;
  }
  return true;
}

bool LoadPackage(const std::uint8_t* bytes, std::size_t size, InstallPlan& plan, bool* scriptComplete,
                 std::u16string* brokenName) {
  if (scriptComplete) *scriptComplete = false;
  ResetInstallPlan(plan);
  if (plan.tree) {
    FreePackageTree(*plan.tree);
    plan.tree.reset();
  }

  ByteReader r(bytes, size);
  std::uint32_t total, scriptLength, tableSize;
  if (!r.u32(total) || !r.u32(scriptLength)) return false;
  // 64-bit sums: three 32-bit fields cannot wrap around into a match.
  const std::uint64_t tableStart = 4ull + scriptLength;
  if (total > size || tableStart + 4 > total) return false;
  if (!r.seek(static_cast<std::size_t>(tableStart)) || !r.u32(tableSize)) return false;
  if (std::uint64_t{total} != std::uint64_t{tableSize} + scriptLength + 4) return false;

  plan.tree = std::make_unique<PackageTree>();
  if (!BuildPackageTree(bytes + tableStart, tableSize, ProgramPath(), *plan.tree)) {
    plan.tree.reset();
    return false;
  }
  // A package whose names would reach outside their folders is rejected whole, and
  // the folder names its script set give way to the ones held before.
  std::u16string company = plan.companyFolder, product = plan.productFolder;
  bool complete = ParseInstallScript(bytes + 4, scriptLength, plan);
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
