// pkgtool build MANIFEST -o PACKAGE [--compress[=LEVEL] | --store] [--allow-missing]:
// makes a package from a manifest and its payload folder. The payload is walked
// in sorted order, so the same inputs always give the same bytes. The walk takes
// only names and sizes; the container is then written as a stream, each file's
// contents copied from its payload file when their place comes, so the payload is
// never held in memory. By default the container goes into the envelope
// (core/package_envelope.h), compressed at level 19; --store writes the bare
// container, the form every setup.exe reads.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/install_plan.h"
#include "core/package_tree.h"
#include "core/package_writer.h"
#include "core/plain_name.h"
#include "core/text16.h"
#include "tools/commands.h"
#include "tools/envelope_writer.h"
#include "tools/manifest.h"

namespace touch {
namespace {

namespace fs = std::filesystem;

// setup.exe maps its whole image, package included, into one range of its
// address space. 32-bit Windows gives a program 2 GiB, of which the system's
// libraries, the stacks and the heap take their share; 64-bit Windows gives a
// large-address-aware program 4 GiB.
constexpr std::uint64_t kLargestPackageOn32BitWindows = std::uint64_t{1536} << 20;


int Error(const std::string& message) {
  std::fprintf(stderr, "pkgtool build: %s\n", message.c_str());
  return 2;
}

// The payload as the package will hold it: names and sizes, and where each
// file's contents come from.
struct Payload {
  PackageLayout layout;
  std::vector<fs::path> sources;  // one per layout file
};

// Adds the folder's entries below the package directory rel ("" for the root).
bool Walk(const fs::path& folder, const std::u16string& rel, int depth, Payload& payload, std::string& error) {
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
      if (depth + 1 > kMaxPackageDirDepth) {
        error = shown + ": folders nest deeper than 128 levels";
        return false;
      }
      payload.layout.dirs.push_back(path);
      if (!Walk(e.path(), path, depth + 1, payload, error)) return false;
    } else if (e.is_regular_file(ec)) {
      if (!FitsPath(name)) {
        error = shown + ": file name is longer than 259 characters";
        return false;
      }
      const std::uintmax_t size = e.file_size(ec);
      if (ec) {
        error = shown + ": cannot read";
        return false;
      }
      if (size > std::numeric_limits<std::uint32_t>::max()) {
        error = shown + ": a file of 4 GiB or more cannot be packaged";
        return false;
      }
      payload.layout.files.push_back({std::move(path), static_cast<std::uint32_t>(size)});
      payload.sources.push_back(e.path());
    } else {
      error = shown + ": neither a regular file nor a folder";
      return false;
    }
  }
  return true;
}

// The bytes of a package whose files are all empty.
class ProbeSink final : public PackageSink {
 public:
  bool Bytes(const void* data, std::size_t size) override {
    bytes.append(static_cast<const char*>(data), size);
    return true;
  }
  bool Contents(std::size_t, std::uint32_t size) override { return size == 0; }
  std::string bytes;
};

// The package file being written: fields and contents through one large buffer,
// each payload file read in pieces of the same size.
class PackageFileSink final : public PackageSink {
 public:
  PackageFileSink(const Payload& payload, std::FILE* out) : payload_(payload), out_(out), piece_(kPiece) {
    std::setvbuf(out_, nullptr, _IOFBF, kPiece);
  }
  bool Bytes(const void* data, std::size_t size) override { return std::fwrite(data, 1, size, out_) == size; }
  bool Contents(std::size_t file, std::uint32_t size) override {
    const fs::path& source = payload_.sources[file];
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(source.c_str(), "rb"), &std::fclose);
    if (!in) return Fail(source.string() + ": cannot read");
    std::size_t left = size;
    while (left > 0) {
      const std::size_t n = std::fread(piece_.data(), 1, std::min(left, piece_.size()), in.get());
      if (n == 0) return Fail(source.string() + ": changed while it was packaged");
      if (std::fwrite(piece_.data(), 1, n, out_) != n) return false;
      left -= n;
    }
    // A file that grew since the walk would not match the size already written.
    if (std::fgetc(in.get()) != EOF) return Fail(source.string() + ": changed while it was packaged");
    return true;
  }
  const std::string& error() const { return error_; }

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 20;
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  const Payload& payload_;
  std::FILE* out_;
  std::vector<char> piece_;
  std::string error_;
};

// The installer's product key names the service of the last Service directive
// whose file is in the payload; MainService changes nothing the installer does.
// A manifest whose MainService names another file is warned about, since whoever
// wrote it expected that file to be the product's service.
void WarnAboutMainService(const Manifest& manifest, const std::string& manifestPath, const PackageTree& tree) {
  const ManifestDirective* main = nullptr;
  const PackageFile* lastService = nullptr;
  std::u16string lastServicePath;
  for (const auto& d : manifest.directives) {
    if (d.key == kMainService) main = &d;
    if (d.key != kService) continue;
    if (const PackageFile* f = FindPackageFile(tree, d.paths.front())) {
      lastService = f;
      lastServicePath = d.paths.front();
    }
  }
  if (!main) return;
  const PackageFile* mainFile = FindPackageFile(tree, main->paths.front());
  if (!mainFile || mainFile == lastService) return;
  const std::string named = lastService ? "the last Service directive's " + ToUtf8(lastServicePath) : "no Service";
  std::fprintf(stderr,
               "pkgtool build: warning: %s:%d: MainService %s has no effect: the product key names %s\n",
               manifestPath.c_str(), main->line, ToUtf8(main->paths.front()).c_str(), named.c_str());
}

}  // namespace

int RunBuildCommand(int argc, char** argv) {
  std::string manifestPath, output;
  bool allowMissing = false;
  int level = kDefaultLevel;  // 0: stored, the bare container
  bool formGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "--allow-missing") {
      allowMissing = true;
    } else if ((a == "--store" || a == "--compress" || a.rfind("--compress=", 0) == 0) && !formGiven) {
      formGiven = true;
      if (a == "--store") {
        level = 0;
      } else if (a != "--compress") {
        const std::string n = a.substr(11);
        if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(n) < 1 || std::stoi(n) > 22)
          return Error("the compression level is a number from 1 to 22");
        level = std::stoi(n);
      }
    } else if (manifestPath.empty() && !a.empty() && a[0] != '-') {
      manifestPath = a;
    } else {
      return Error(std::string("usage: ") + kBuildUsage);
    }
  }
  if (manifestPath.empty() || output.empty())
    return Error(std::string("usage: ") + kBuildUsage);

  Manifest manifest;
  std::string error;
  if (!ReadManifest(manifestPath, manifest, error)) return Error(error);

  Payload payload;
  payload.layout.root = manifest.root;
  if (!fs::is_directory(manifest.payload)) return Error(manifestPath + ": payload folder " + manifest.payload + " not found");
  if (!Walk(manifest.payload, u"", 0, payload, error)) return Error(error);

  // Every name and path is read back exactly as the installer reads it, from a
  // table of the payload's names alone (its files as empty ones): the payload
  // itself is read only once, when the package is written.
  PackageLayout names = payload.layout;
  for (auto& f : names.files) f.size = 0;
  ProbeSink probeSink;
  WritePackage(names, "", probeSink);
  InstallPlan plan;
  std::u16string broken;
  if (!LoadPackage(reinterpret_cast<const std::uint8_t*>(probeSink.bytes.data()), probeSink.bytes.size(), plan,
                   nullptr, &broken))
    return Error(broken.empty() ? std::string("the payload does not make a readable package")
                                : "the payload's " + ToUtf8(broken) + " is not a plain name");
  ScriptWriter script;
  for (const auto& d : manifest.directives) {
    for (const auto& p : d.paths) {
      if (FindPackageFile(*plan.tree, p)) continue;
      std::string where = manifestPath + ":" + std::to_string(d.line) + ": " + ToUtf8(p) + " is not in the payload";
      if (!allowMissing) return Error(where);
      std::fprintf(stderr, "pkgtool build: warning: %s\n", where.c_str());
    }
    WriteDirective(d, script);
  }
  WarnAboutMainService(manifest, manifestPath, *plan.tree);

  const std::uint64_t total = PackageSize(payload.layout, script.bytes().size());
  if (total > std::numeric_limits<std::uint32_t>::max()) return Error("the package would exceed 4 GiB");
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(output.c_str(), "wb"), &std::fclose);
  if (!out) return Error(output + ": cannot write");
  // An enveloped package's container is written to a temporary file first and
  // read back piece by piece: neither is held whole.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> container(level ? std::tmpfile() : nullptr, &std::fclose);
  if (level && !container) return Error("cannot create a temporary file");
  PackageFileSink sink(payload, level ? container.get() : out.get());
  bool written = WritePackage(payload.layout, script.bytes(), sink);
  std::string failure = sink.error();
  if (written && level) {
    EnvelopeStats stats;
    written = std::fflush(container.get()) == 0 && std::fseek(container.get(), 0, SEEK_SET) == 0 &&
              WriteEnvelope(container.get(), total, level, kDefaultPiece, out.get(),
                            stats, failure);
  }
  // What setup.exe maps is the package as written: a compressed one may hold a
  // container far larger than itself.
  const long long packageSize = written ? std::ftell(out.get()) : -1;
  const bool closed = std::fclose(out.release()) == 0;
  if (!written || !closed) {
    std::remove(output.c_str());  // no half-written package is left to be embedded
    return Error(failure.empty() ? output + ": cannot write" : failure);
  }
  if (packageSize > 0 && static_cast<std::uint64_t>(packageSize) > kLargestPackageOn32BitWindows)
    std::fprintf(stderr,
                 "pkgtool build: warning: the package is %llu MiB: setup.exe cannot map more than %llu MiB "
                 "on 32-bit Windows and needs 64-bit Windows for it\n",
                 static_cast<unsigned long long>(packageSize >> 20),
                 static_cast<unsigned long long>(kLargestPackageOn32BitWindows >> 20));
  return 0;
}

}  // namespace touch
