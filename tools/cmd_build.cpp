// pkgtool build MANIFEST -o PACKAGE [--allow-missing]: makes a package from a
// manifest and its payload folder. The payload is walked in sorted order, so the
// same inputs always give the same bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "core/install_plan.h"
#include "core/package_writer.h"
#include "core/plain_name.h"
#include "core/text16.h"
#include "tools/commands.h"
#include "tools/manifest.h"
#include "tools/package_file.h"

namespace touch {
namespace {

namespace fs = std::filesystem;

int Error(const std::string& message) {
  std::fprintf(stderr, "pkgtool build: %s\n", message.c_str());
  return 2;
}

// Adds the folder's entries below the package directory rel ("" for the root).
bool Walk(const fs::path& folder, const std::u16string& rel, PackageSpec& pkg, std::string& error) {
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  if (ec) {
    error = folder.string() + ": " + ec.message();
    return false;
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
  for (const auto& e : entries) {
    const std::string shown = e.path().string();
    std::u16string name;
    if (!FromUtf8(e.path().filename().string(), name)) {
      error = shown + ": file name is not UTF-8";
      return false;
    }
    if (name.find(u'\\') != std::u16string::npos) {
      error = shown + ": a backslash in a file name cannot be packaged";
      return false;
    }
    if (!IsPlainName(name)) {
      error = shown + ": not a name the installer can write (no : or control character, no trailing dot "
                      "or blank, not a device name such as CON or NUL)";
      return false;
    }
    std::u16string path = rel.empty() ? name : rel + u'\\' + name;
    if (e.is_directory(ec) && !e.is_symlink(ec)) {
      if (!FitsPath(path)) {
        error = shown + ": folder path is longer than 259 characters";
        return false;
      }
      pkg.AddDir(path);
      if (!Walk(e.path(), path, pkg, error)) return false;
    } else if (e.is_regular_file(ec)) {
      if (!FitsPath(name)) {
        error = shown + ": file name is longer than 259 characters";
        return false;
      }
      std::string contents;
      if (!ReadPackageFile(e.path().string(), contents)) {
        error = shown + ": cannot read";
        return false;
      }
      pkg.files.push_back({std::move(path), std::move(contents)});
    } else {
      error = shown + ": neither a regular file nor a folder";
      return false;
    }
  }
  return true;
}

}  // namespace

int RunBuildCommand(int argc, char** argv) {
  std::string manifestPath, output;
  bool allowMissing = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "--allow-missing") {
      allowMissing = true;
    } else if (manifestPath.empty() && !a.empty() && a[0] != '-') {
      manifestPath = a;
    } else {
      return Error("usage: pkgtool build MANIFEST -o PACKAGE [--allow-missing]");
    }
  }
  if (manifestPath.empty() || output.empty())
    return Error("usage: pkgtool build MANIFEST -o PACKAGE [--allow-missing]");

  Manifest manifest;
  std::string error;
  if (!ReadManifest(manifestPath, manifest, error)) return Error(error);

  PackageSpec pkg;
  pkg.root = manifest.root;
  if (!fs::is_directory(manifest.payload)) return Error(manifestPath + ": payload folder " + manifest.payload + " not found");
  if (!Walk(manifest.payload, u"", pkg, error)) return Error(error);

  // Every path is looked up exactly as the installer will look it up.
  std::string table = BuildPackageTable(pkg);
  std::string probe = AssemblePackage("", table);
  InstallPlan plan;
  std::u16string broken;
  if (!LoadPackage(reinterpret_cast<const std::uint8_t*>(probe.data()), probe.size(), plan, nullptr, &broken))
    return Error(broken.empty() ? std::string("the payload does not make a readable package")
                                : "the payload's " + ToUtf8(broken) + " is not a plain name");
  for (const auto& d : manifest.directives) {
    for (const auto& p : d.paths) {
      if (FindPackageFile(*plan.tree, p)) continue;
      std::string where = manifestPath + ":" + std::to_string(d.line) + ": " + ToUtf8(p) + " is not in the payload";
      if (!allowMissing) return Error(where);
      std::fprintf(stderr, "pkgtool build: warning: %s\n", where.c_str());
    }
  }

  for (const auto& d : manifest.directives) WriteDirective(d, pkg.script);
  if (table.size() + pkg.script.bytes().size() + 8 > std::numeric_limits<std::uint32_t>::max())
    return Error("the package would exceed 4 GiB");
  std::string bytes = AssemblePackage(pkg.script.bytes(), table);

  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return Error(output + ": cannot write");
  return 0;
}

}  // namespace touch
