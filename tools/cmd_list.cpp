// pkgtool list [--json] [--target BASE | --dir FOLDER] PACKAGE: shows what the
// installer reads from a package, with the same reader code as setup.exe.
//
// Exit codes: 0 package accepted and script read to its end, 1 accepted but the
// script stopped early, 2 rejected or unreadable.
//
// --json writes one line: members as in the example below, ", " between members and
// elements, ": " after keys, no other blanks, a newline at the end. Every list is
// in plan order, head first. "installed" is present only with --target or --dir
// (setup.exe's /dir=, the product folder itself), and null
// when the installed path would exceed 259 characters. A rejected package gives
// {"accepted": false}.
//   {"accepted": true, "script_complete": true, "root": "R", "company": "C",
//    "product": "P", "main_application": "a.exe", "main_service": null,
//    "uninstaller": null, "files": [{"path": "a.exe", "size": 1, "installed": "..."}],
//    "start_menu_shortcuts": [{"path": "a.exe", "text": "A"}], "desktop_menu_entries": [],
//    "desktop_shortcuts": [], "system_files": [], "autostart": [],
//    "launch_after_install": [], "services": [{"path": "a.exe", "description": null}],
//    "driver_sets": [{"x86_install": "..", "x64_install": null, "x86_uninstall": null,
//    "x64_uninstall": null}], "licenses": [{"code": 1, "path": "en.txt"}]}
#include <cstdio>
#include <string>

#include "core/install_folder.h"
#include "core/install_plan.h"
#include "core/text16.h"
#include "tools/commands.h"
#include "tools/json_writer.h"
#include "tools/manifest.h"
#include "tools/package_file.h"

namespace touch {
namespace {

struct Options {
  bool json = false;
  bool hasTarget = false;
  std::u16string target;
  bool targetIsProductFolder = false;  // --dir: the target is the product folder
};

std::u16string PathOrEmpty(const PackageFile* f) { return f ? RelativePathOf(*f) : std::u16string(); }

// BASE\company\product\relative path (the root's name in place of an empty product
// folder, as the installer does), or FOLDER\relative path; false when it would
// exceed 259 characters.
bool InstalledPath(const Options& o, const InstallPlan& plan, const PackageFile& f, std::u16string& out) {
  std::u16string product;
  return ProductFolderPath(o.target, o.targetIsProductFolder, plan, product) &&
         JoinPath(out, {product, RelativePathOf(f)});
}

void JsonFile(JsonWriter& j, const PackageFile* f) {
  if (f) {
    j.String(RelativePathOf(*f));
  } else {
    j.Null();
  }
}

void JsonShortcuts(JsonWriter& j, const char* key, const std::vector<ShortcutEntry>& list) {
  j.Key(key).BeginArray();
  for (const auto& e : list) {
    j.BeginObject().Key("path");
    JsonFile(j, e.file);
    j.Key("text").String(e.text).EndObject();
  }
  j.EndArray();
}

void JsonRefs(JsonWriter& j, const char* key, const std::vector<FileRef>& list) {
  j.Key(key).BeginArray();
  for (const auto& e : list) JsonFile(j, e.file);
  j.EndArray();
}

std::string Json(const Options& o, const InstallPlan& plan, bool complete) {
  const PackageTree& t = *plan.tree;
  JsonWriter j;
  j.BeginObject();
  j.Key("accepted").Bool(true);
  j.Key("script_complete").Bool(complete);
  j.Key("root").String(t.rootName);
  j.Key("company").String(plan.companyFolder);
  j.Key("product").String(plan.productFolder);
  j.Key("main_application");
  JsonFile(j, plan.mainApplication);
  j.Key("main_service");
  JsonFile(j, plan.mainService);
  j.Key("uninstaller");
  JsonFile(j, plan.uninstaller);
  j.Key("files").BeginArray();
  for (const auto& f : t.allFiles) {
    j.BeginObject().Key("path").String(RelativePathOf(*f)).Key("size").Number(f->size);
    if (o.hasTarget) {
      std::u16string installed;
      j.Key("installed");
      if (InstalledPath(o, plan, *f, installed)) {
        j.String(installed);
      } else {
        j.Null();
      }
    }
    j.EndObject();
  }
  j.EndArray();
  JsonShortcuts(j, "start_menu_shortcuts", plan.startMenuShortcuts);
  JsonShortcuts(j, "desktop_menu_entries", plan.desktopMenuEntries);
  JsonShortcuts(j, "desktop_shortcuts", plan.desktopShortcuts);
  JsonRefs(j, "system_files", plan.systemFiles);
  JsonRefs(j, "autostart", plan.autoStart);
  JsonRefs(j, "launch_after_install", plan.launchAfterInstall);
  j.Key("services").BeginArray();
  for (const auto& s : plan.services) {
    j.BeginObject().Key("path");
    JsonFile(j, s.file);
    j.Key("description").StringOrNull(s.description ? &*s.description : nullptr).EndObject();
  }
  j.EndArray();
  j.Key("driver_sets").BeginArray();
  for (const auto& d : plan.driverSets) {
    j.BeginObject();
    for (std::size_t i = 0; i < kDriverSlotCount; ++i) {
      j.Key(kDriverSlotNames[i]);
      JsonFile(j, d.slots[i]);
    }
    j.EndObject();
  }
  j.EndArray();
  j.Key("licenses").BeginArray();
  for (const auto& l : plan.licenses) {
    j.BeginObject().Key("code").Number(l.code).Key("path");
    JsonFile(j, l.file);
    j.EndObject();
  }
  j.EndArray();
  j.EndObject();
  return j.text() + "\n";
}

void Line(std::string& out, const char* label, const std::u16string& value) {
  out += label;
  out += ToUtf8(value);
  out += '\n';
}

std::string Table(const Options& o, const InstallPlan& plan, bool complete) {
  const PackageTree& t = *plan.tree;
  std::string out = complete ? "package accepted, install script complete\n"
                             : "package accepted, install script stopped early\n";
  Line(out, "root:              ", t.rootName);
  Line(out, "company folder:    ", plan.companyFolder);
  Line(out, "product folder:    ", plan.productFolder);
  Line(out, "main application:  ", PathOrEmpty(plan.mainApplication));
  Line(out, "main service:      ", PathOrEmpty(plan.mainService));
  Line(out, "uninstaller:       ", PathOrEmpty(plan.uninstaller));
  out += "files (" + std::to_string(t.allFiles.size()) + "):\n";
  for (const auto& f : t.allFiles) {
    char size[24];
    std::snprintf(size, sizeof size, "%12u  ", static_cast<unsigned>(f->size));
    out += "  ";
    out += size;
    out += ToUtf8(RelativePathOf(*f));
    std::u16string installed;
    if (o.hasTarget) out += " -> " + (InstalledPath(o, plan, *f, installed) ? ToUtf8(installed) : "(path too long)");
    out += '\n';
  }
  auto shortcuts = [&](const char* title, const std::vector<ShortcutEntry>& list) {
    out += title;
    out += ":\n";
    for (const auto& e : list) out += "  " + ToUtf8(PathOrEmpty(e.file)) + "  \"" + ToUtf8(e.text) + "\"\n";
  };
  auto refs = [&](const char* title, const std::vector<FileRef>& list) {
    out += title;
    out += ":\n";
    for (const auto& e : list) out += "  " + ToUtf8(PathOrEmpty(e.file)) + "\n";
  };
  shortcuts("start menu shortcuts", plan.startMenuShortcuts);
  shortcuts("desktop menu entries", plan.desktopMenuEntries);
  shortcuts("desktop shortcuts", plan.desktopShortcuts);
  refs("system files", plan.systemFiles);
  refs("autostart", plan.autoStart);
  refs("launch after install", plan.launchAfterInstall);
  out += "services:\n";
  for (const auto& s : plan.services)
    out += "  " + ToUtf8(PathOrEmpty(s.file)) + (s.description ? "  \"" + ToUtf8(*s.description) + "\"" : "") + "\n";
  out += "driver sets (x86 install, x64 install, x86 uninstall, x64 uninstall):\n";
  for (const auto& d : plan.driverSets) {
    out += " ";
    for (const PackageFile* f : d.slots) out += " " + (f ? ToUtf8(RelativePathOf(*f)) : std::string("-"));
    out += '\n';
  }
  out += "licenses:\n";
  for (const auto& l : plan.licenses) out += "  " + std::to_string(l.code) + "  " + ToUtf8(PathOrEmpty(l.file)) + "\n";
  return out;
}

}  // namespace

int RunListCommand(int argc, char** argv) {
  Options o;
  std::string package;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--json") {
      o.json = true;
    } else if ((a == "--target" || a == "--dir") && i + 1 < argc && !o.hasTarget) {
      o.hasTarget = true;
      o.targetIsProductFolder = a == "--dir";
      if (!FromUtf8(argv[++i], o.target)) {
        std::fputs("pkgtool list: the target is not UTF-8\n", stderr);
        return 2;
      }
    } else if (package.empty() && !a.empty() && a[0] != '-') {
      package = a;
    } else {
      PrintUsage(kListUsage);
      return 2;
    }
  }
  if (package.empty()) {
    PrintUsage(kListUsage);
    return 2;
  }
  std::string bytes, damage;
  PackageContainer container;
  InstallPlan plan;
  bool complete = false;
  std::u16string broken;
  bool read = OpenPackageFile(package, bytes, container, damage);
  if (!read || !LoadPackage(container, plan, &complete, &broken)) {
    const std::string why = !read            ? damage
                            : broken.empty() ? "package rejected"
                                             : "package rejected: " + ToUtf8(broken) + " is not a plain name";
    std::fprintf(stderr, "pkgtool list: %s: %s\n", package.c_str(), why.c_str());
    if (o.json) std::fputs("{\"accepted\": false}\n", stdout);
    return 2;
  }
  std::string out = o.json ? Json(o, plan, complete) : Table(o, plan, complete);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return complete ? 0 : 1;
}

}  // namespace touch
