// pkgtool extract PACKAGE DIR: writes the package's tree below DIR/<root name>/,
// folders included. Packages are untrusted: every name is checked before anything
// is written, and one that could leave DIR (a ".." or "." component, an absolute
// path, a drive letter, a slash, an empty component) refuses the whole package.
// So does a link already standing below DIR where a folder or file of the package
// goes: writing through it would put the file wherever the link points.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/install_plan.h"
#include "core/text16.h"
#include "tools/commands.h"
#include "tools/package_file.h"

namespace touch {
namespace {

namespace fs = std::filesystem;

int Error(const std::string& message) {
  std::fprintf(stderr, "pkgtool extract: %s\n", message.c_str());
  return 2;
}

bool SafeComponent(std::u16string_view c) {
  if (c.empty() || c == u"." || c == u"..") return false;
  for (char16_t ch : c) {
    if (ch == u'/' || ch == u':' || ch == u'\\' || ch == 0) return false;
  }
  return true;
}

// Splits a backslash-separated package path into checked components.
bool SafeRelative(std::u16string_view path, fs::path& out) {
  fs::path p;
  for (;;) {
    auto cut = path.find(u'\\');
    std::u16string_view c = path.substr(0, cut);
    if (!SafeComponent(c)) return false;
    p /= fs::path(ToUtf8(c));
    if (cut == std::u16string_view::npos) break;
    path.remove_prefix(cut + 1);
  }
  out = std::move(p);
  return true;
}

bool CollectDirs(const std::vector<std::unique_ptr<PackageDir>>& dirs, std::vector<fs::path>& out,
                 std::u16string& bad) {
  for (const auto& d : dirs) {
    fs::path p;
    if (!SafeRelative(d->name, p)) {
      bad = d->name;
      return false;
    }
    out.push_back(std::move(p));
    if (!CollectDirs(d->subDirs, out, bad)) return false;
  }
  return true;
}

// The first entry below base on the way to base/rel that is a symbolic link, or a
// file there with more than one name (a hard link: writing it would change the
// other names' file too); an empty path when there is none.
fs::path LinkOnTheWay(const fs::path& base, const fs::path& rel) {
  fs::path at = base;
  for (const auto& part : rel) {
    at /= part;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(at, ec);
    if (ec || status.type() == fs::file_type::not_found) return {};
    if (fs::is_symlink(status)) return at;
    if (fs::is_regular_file(status) && fs::hard_link_count(at, ec) > 1) return at;
  }
  return {};
}

}  // namespace

int RunExtractCommand(int argc, char** argv) {
  if (argc != 3) return Error(std::string("usage: ") + kExtractUsage);
  const std::string package = argv[1];
  std::string bytes, why;
  PackageContainer container;
  if (!OpenPackageFile(package, bytes, container, why)) return Error(package + ": " + why);
  InstallPlan plan;
  if (!LoadPackage(container, plan)) return Error(package + ": package rejected");
  const PackageTree& tree = *plan.tree;

  fs::path root;
  if (!SafeComponent(tree.rootName) || !SafeRelative(tree.rootName, root))
    return Error("unsafe root name \"" + ToUtf8(tree.rootName) + "\"");
  const fs::path target = argv[2];
  const fs::path rootName = root;
  root = target / root;

  std::vector<fs::path> dirs;
  std::u16string bad;
  if (!CollectDirs(tree.rootDirs, dirs, bad)) return Error("unsafe folder name \"" + ToUtf8(bad) + "\"");
  std::vector<std::pair<fs::path, const PackageFile*>> files;
  for (const auto& f : tree.allFiles) {
    fs::path p;
    if (!SafeComponent(f->name) || !SafeRelative(RelativePathOf(*f), p))
      return Error("unsafe file name \"" + ToUtf8(RelativePathOf(*f)) + "\"");
    files.emplace_back(root / p, f.get());
  }

  // Everything is checked before the first folder is made, so a refused package
  // leaves DIR as it was.
  std::vector<fs::path> written{rootName};
  for (const auto& d : dirs) written.push_back(rootName / d);
  for (const auto& entry : files) written.push_back(entry.first.lexically_relative(target));
  for (const auto& rel : written) {
    if (fs::path link = LinkOnTheWay(target, rel); !link.empty())
      return Error(link.string() + ": a link stands where the package writes; nothing was extracted");
  }

  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) return Error(root.string() + ": " + ec.message());
  for (const auto& d : dirs) {
    fs::create_directories(root / d, ec);
    if (ec) return Error((root / d).string() + ": " + ec.message());
  }
  for (const auto& [path, f] : files) {
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const bool read = f->data.Visit(f->size, [&out](const std::uint8_t* bytes, std::size_t n) {
      out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
      return static_cast<bool>(out);
    });
    out.close();
    if (!out) return Error(path.string() + ": cannot write");
    if (!read) return Error(package + ": " + ToUtf8(RelativePathOf(*f)) + " cannot be read from the package");
  }
  return 0;
}

}  // namespace touch
