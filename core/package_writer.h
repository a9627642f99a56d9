// Builds package bytes: the container, the file table and the install script
// records that package_tree.h and install_plan.h read back. pkgtool's build
// command and the tests of every subsystem make their packages with it.
//
// The writer writes what it is told: it checks no limit, so a test can also make
// deliberately odd packages (raw script records, a hand-made table, a wrong total).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/script_format.h"

namespace touch {

struct DriverItem {
  std::uint8_t slot = 0;  // a DriverSlot, or any byte for a deliberately odd package
  std::u16string path;
};

// Appends install script records (without the block length field).
class ScriptWriter {
 public:
  const std::string& bytes() const { return bytes_; }

  void CompanyFolder(std::u16string_view name) { Directive(kCompanyFolder, {name}); }
  void ProductFolder(std::u16string_view name) { Directive(kProductFolder, {name}); }
  void MainApplication(std::u16string_view path) { Directive(kMainApplication, {path}); }
  void Uninstaller(std::u16string_view path) { Directive(kUninstaller, {path}); }
  void MainService(std::u16string_view path) { Directive(kMainService, {path}); }
  void SystemFile(std::u16string_view path) { Directive(kSystemFile, {path}); }
  void AutoStart(std::u16string_view path) { Directive(kAutoStart, {path}); }
  void LaunchAfterInstall(std::u16string_view path) { Directive(kLaunchAfterInstall, {path}); }
  void StartMenuShortcut(std::u16string_view path, std::u16string_view text) {
    Directive(kStartMenuShortcut, {path, text});
  }
  void DesktopMenuEntry(std::u16string_view path, std::u16string_view text) {
    Directive(kDesktopMenuEntry, {path, text});
  }
  void DesktopShortcut(std::u16string_view path, std::u16string_view text) {
    Directive(kDesktopShortcut, {path, text});
  }
  // Without a description the path is followed directly by the record end.
  void Service(std::u16string_view path, const std::optional<std::u16string>& description = std::nullopt);
  void DriverSet(const std::vector<DriverItem>& items);
  void LicenseText(std::uint8_t code, std::u16string_view path);

  // key, marker, the strings one after the other, record end.
  void Directive(std::uint8_t key, std::initializer_list<std::u16string_view> strings);
  // key followed directly by the record end: skipped by the reader.
  void Empty(std::uint8_t key);
  void Raw(std::string_view bytes) { bytes_.append(bytes); }
  void RawByte(std::uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  void RawString(std::u16string_view s);  // UTF-16LE with terminator

 private:
  std::string bytes_;
};

// What a package holds. Paths use backslashes: "x.dll" is a root file, "a\b\x.dll"
// a file of directory a\b (which is written as a child of a). Directories and
// files are written in the order they were first named.
struct PackageSpec {
  struct File {
    std::u16string path;
    std::string contents;
  };
  std::u16string root;
  std::vector<File> files;
  std::vector<std::u16string> dirs;  // directories named explicitly (may stay empty)
  ScriptWriter script;

  void AddFile(std::u16string_view path, std::string_view contents) {
    files.push_back({std::u16string(path), std::string(contents)});
  }
  void AddDir(std::u16string_view path) { dirs.emplace_back(path); }
};

// A package described by its names and sizes only, for writing it as a stream:
// the contents of each file are asked for when their place in the stream comes,
// so a writer never holds more than one piece of the payload at a time.
struct PackageLayout {
  struct File {
    std::u16string path;
    std::uint32_t size = 0;
  };
  std::u16string root;
  std::vector<std::u16string> dirs;  // as in PackageSpec
  std::vector<File> files;
};

// Where a streamed package goes. Bytes gets the fields; Contents writes the size
// bytes of files[file]. A false return stops the writing.
class PackageSink {
 public:
  virtual ~PackageSink() = default;
  virtual bool Bytes(const void* data, std::size_t size) = 0;
  virtual bool Contents(std::size_t file, std::uint32_t size) = 0;
};

// The total size of the package WritePackage would write; it may exceed what the
// 32-bit size fields hold (the caller checks before writing).
std::uint64_t PackageSize(const PackageLayout& layout, std::size_t scriptRecordsSize);

// Writes the whole package, byte for byte what BuildPackageBytes makes of the same
// PackageSpec, in one pass from its first byte to its last; false when the sink refused.
bool WritePackage(const PackageLayout& layout, std::string_view scriptRecords, PackageSink& sink);

// The file table of the package, from its size field on.
std::string BuildPackageTable(const PackageSpec& pkg);

// The whole package: total size, script block, file table.
std::string BuildPackageBytes(const PackageSpec& pkg);

// Joins raw parts into a container: total size (T + L + 4), the script block length
// L = records + 4, the records, then the table as given (from its own size field).
// Tests alter fields of the result afterwards with PatchU32.
std::string AssemblePackage(std::string_view scriptRecords, std::string_view table);

void PatchU32(std::string& bytes, std::size_t at, std::uint32_t value);
std::uint32_t PeekU32(const std::string& bytes, std::size_t at);

}  // namespace touch
