// The package's file tree in memory, and the reader of the package container.
//
// Container layout (little-endian, unaligned; strings UTF-16LE, zero-terminated):
//   0       u32   total size of the resource, this field included
//   4       u32   script length L, counted from this field
//   8       L-4   install script records (install_script.h)
//   4+L     u32   table size T, counted from this field ("table start")
//   8+L     i32   root file count
//   12+L    i32   root directory count
//   16+L    str   root name
//   ...           root file records, then root directory headers
//   anywhere      one directory block per directory, at table start + block offset
// File record:       u32 size, str name, size bytes of contents
// Directory header:  u32 block offset, i32 file count, i32 sub-directory count,
//                    str name (full relative path, components joined by '\')
// Directory block:   its file records, then its sub-directory headers
// The package is accepted only when total size = T + L + 4 <= the bytes given and
// every field, name, content, header and block lies inside the table; names are at
// most 259 characters, directories nest at most 128 levels, and the records read
// add up to no more than the table (so blocks shared by several headers, which no
// builder writes, cannot multiply the work or the memory).
//
// The tree does not copy the files: each node's contents point into the bytes given
// to LoadPackage, which must outlive the tree (or, read from a compressed
// envelope's pieces, name their place in the container, which must outlive it). setup.exe passes its own package
// resource, mapped for the life of the process; pkgtool and the tests keep their
// buffer for as long as they use the tree (a reload replaces the tree whole, so a
// buffer can be dropped once the next LoadPackage or FreePackageTree has run).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_contents.h"

namespace touch {

// The deepest nesting of directories the reader accepts, and so the deepest that
// pkgtool build packages.
inline constexpr int kMaxPackageDirDepth = 128;

struct PackageDir;
struct PackageTree;

// One file of the package. Its contents lie in the package bytes it was read from.
struct PackageFile {
  std::u16string name;                  // plain name, at most 259 characters
  std::uint32_t size = 0;               // byte count
  FileContents data;                    // exactly size bytes; null when size is 0
  PackageDir* directory = nullptr;      // null for a root file
  PackageTree* tree = nullptr;          // the owning tree
};

struct PackageDir {
  std::u16string name;                  // relative path from the package root, e.g. a\b
  std::int32_t fileCount = 0;           // as read from the header
  std::int32_t subDirCount = 0;
  std::uint32_t blockOffset = 0;        // from the table start
  // Lists hold their entries head first, i.e. in the reverse of the order read.
  std::vector<PackageFile*> files;                    // owned by the tree's allFiles
  std::vector<std::unique_ptr<PackageDir>> subDirs;
};

struct PackageTree {
  std::u16string rootName;              // overwritten with the product folder name by the install worker
  // The root folder itself, the one that holds the root files and directories:
  // on loading, the program's folder joined with rootName (empty when that would
  // be too long); the install worker sets base\company\product before it writes.
  std::u16string extractionRoot;
  std::int32_t rootFileCount = 0;
  std::int32_t rootDirCount = 0;
  // Head first (reverse of the order read), like every list built from the package.
  std::vector<PackageFile*> rootFiles;                // owned by allFiles
  std::vector<std::unique_ptr<PackageDir>> rootDirs;
  std::vector<std::unique_ptr<PackageFile>> allFiles; // every file; index 0 is the file read last
};

struct InstallPlan;

// Resets the plan, replaces its tree and fills it from the package bytes, which the
// caller keeps for as long as the tree lives (the nodes point into them); false
// when the package is rejected (the plan then holds no tree and empty lists).
// size is the number of bytes available; bytes after the package's total size are
// ignored. scriptComplete, when given, receives whether the whole install script
// was read (the installer itself does not act on it; pkgtool reports it). A package
// that breaks the plain-name rule (core/package_names.h) is rejected too; brokenName,
// when given, then receives the culprit.
bool LoadPackage(const std::uint8_t* bytes, std::size_t size, InstallPlan& plan,
                 bool* scriptComplete = nullptr, std::u16string* brokenName = nullptr);

// The same for a container that does not lie in one run of bytes (a compressed
// envelope's, piece_cache.h): the files' contents name their place in it, so the
// container must outlive the tree. A piece that cannot be unpacked while the tree
// is read rejects the package.
bool LoadPackage(const ContainerReader& container, InstallPlan& plan, bool* scriptComplete = nullptr,
                 std::u16string* brokenName = nullptr);

// Fills an empty tree from the file table (bytes from the table start to the end of
// the package). exePath is the full path of the running program, which gives the
// extraction root. False when any record lies outside the table, a name is too long
// or has no terminator, or directories nest deeper than 128 levels.
bool BuildPackageTree(const std::uint8_t* table, std::size_t size, std::u16string_view exePath,
                      PackageTree& tree);

// Exact, case-sensitive lookup by relative path ("f", ".\f", "\f", "a\b\f").
// A path whose file part is empty, or longer than 259 characters, finds nothing.
PackageFile* FindPackageFile(const PackageTree& tree, std::u16string_view path);

// Releases every node and buffer and leaves the tree empty.
void FreePackageTree(PackageTree& tree);

// The full path of the running program; set by the Windows side before LoadPackage
// (the tools leave it empty, so the extraction root is just "\" + root name).
void SetProgramPath(std::u16string path);
const std::u16string& ProgramPath();

}  // namespace touch
