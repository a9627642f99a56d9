// pkgtool winget SETUP.EXE --publisher NAME --id ID --url URL [--version V]
//   [--license TEXT] [--description TEXT] [-o FILE]
// Writes the winget manifest (singleton, version 1.6.0, YAML) of a built
// setup.exe: an exe installer for the machine that needs elevation, its switches
// and return codes, the Apps & Features entry that the installation writes
// (DisplayName and the key name from the package's product folder, Publisher from
// its company folder, DisplayVersion from the main program's version resource,
// as setup.exe reads them) and the SHA-256 of the file. The package version is
// that DisplayVersion unless --version gives one. Exit code 0 when written, 2 when
// the file carries no readable package, or an option is missing or unusable.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/install_plan.h"
#include "core/text16.h"
#include "tools/commands.h"
#include "tools/package_file.h"
#include "tools/sha256.h"
#include "tools/version_resource.h"

namespace touch {
namespace {

struct WingetOptions {
  std::string setup, publisher, id, url, version, license = "Proprietary", description, output;
};

// A YAML scalar in single quotes, where only the quote itself is doubled.
std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  return out + "'";
}

bool HasControl(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Two to eight parts joined by dots, each of 1 to 32 characters, none of them
// blank, a path or wildcard character or a dot: winget's rule for an identifier.
bool IsPackageIdentifier(std::string_view id) {
  int parts = 1;
  std::size_t length = 0;
  for (char c : id) {
    if (c == '.') {
      if (length == 0) return false;
      ++parts;
      length = 0;
      continue;
    }
    if (std::string_view(" \t\\/:*?\"<>|").find(c) != std::string_view::npos || HasControl({&c, 1}) ||
        ++length > 32)
      return false;
  }
  return length > 0 && parts >= 2 && parts <= 8 && id.size() <= 128;
}

bool IsWebAddress(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if (AsciiLower(static_cast<char16_t>(url[i])) != scheme[i]) return false;
    return true;
  };
  return (starts("http://") || starts("https://")) && !HasControl(url);
}

bool ParseOptions(int argc, char** argv, WingetOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string* value = arg == "--publisher"     ? &o.publisher
                         : arg == "--id"          ? &o.id
                         : arg == "--url"         ? &o.url
                         : arg == "--version"     ? &o.version
                         : arg == "--license"     ? &o.license
                         : arg == "--description" ? &o.description
                         : arg == "-o"            ? &o.output
                                                  : nullptr;
    if (value) {
      if (++i == argc) return false;
      *value = argv[i];
    } else if (o.setup.empty() && !arg.empty() && arg[0] != '-') {
      o.setup = std::string(arg);
    } else {
      return false;
    }
  }
  return !o.setup.empty() && !o.publisher.empty() && !o.id.empty() && !o.url.empty();
}

int Refuse(const WingetOptions& o, const std::string& why) {
  std::fprintf(stderr, "pkgtool winget: %s: %s\n", o.setup.c_str(), why.c_str());
  return 2;
}

}  // namespace

int RunWingetCommand(int argc, char** argv) {
  WingetOptions o;
  if (!ParseOptions(argc, argv, o)) {
    PrintUsage(kWingetUsage);
    return 2;
  }
  std::string bytes, why;
  PackageContainer container;
  if (!OpenPackageFile(o.setup, bytes, container, why)) return Refuse(o, why);
  const auto* setup = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (!LooksLikeProgram(setup, bytes.size())) return Refuse(o, "not a program: a winget manifest names a setup.exe");
  InstallPlan plan;
  if (!LoadPackage(container, plan)) return Refuse(o, "package rejected");

  // The uninstall entry as the installation writes it.
  const std::string name = ToUtf8(plan.productFolder);
  const std::string company = ToUtf8(plan.companyFolder);
  std::u16string version16;
  const PackageFile* main = plan.mainApplication;
  std::vector<std::uint8_t> image;
  const bool versioned = main && main->data.CopyTo(main->size, image) &&
                         ReadProgramProductVersion(image.data(), image.size(), version16);
  const std::string displayVersion = versioned ? ToUtf8(version16) : std::string();
  const std::string version = o.version.empty() ? displayVersion : o.version;

  if (!IsPackageIdentifier(o.id)) return Refuse(o, "--id " + o.id + " is no winget identifier (Maker.Product)");
  if (!IsWebAddress(o.url)) return Refuse(o, "--url " + o.url + " is no http:// or https:// address");
  if (version.empty()) return Refuse(o, "the main program names no version: give --version");
  if (name.size() < 2) return Refuse(o, "the package names no product folder");
  for (const std::string* text : {&o.publisher, &o.license, &o.description, &o.version})
    if (HasControl(*text)) return Refuse(o, "an option holds a control character");
  const std::string description = o.description.empty() ? name : o.description;

  std::string y;
  y += "# yaml-language-server: $schema=https://aka.ms/winget-manifest.singleton.1.6.0.schema.json\n";
  y += "PackageIdentifier: " + Quoted(o.id) + "\n";
  y += "PackageVersion: " + Quoted(version) + "\n";
  y += "PackageLocale: en-US\n";
  y += "Publisher: " + Quoted(o.publisher) + "\n";
  y += "PackageName: " + Quoted(name) + "\n";
  y += "License: " + Quoted(o.license) + "\n";
  y += "ShortDescription: " + Quoted(description) + "\n";
  y += "Installers:\n";
  y += "- Architecture: x86\n";
  y += "  InstallerType: exe\n";
  y += "  Scope: machine\n";
  y += "  InstallerUrl: " + Quoted(o.url) + "\n";
  y += "  InstallerSha256: " + Quoted(Sha256Hex(setup, bytes.size())) + "\n";
  y += "  ElevationRequirement: elevationRequired\n";
  y += "  InstallModes:\n  - interactive\n  - silent\n  - silentWithProgress\n";
  y += "  InstallerSwitches:\n";
  y += "    Silent: /quiet\n";
  y += "    SilentWithProgress: /passive\n";
  y += "    Log: /log=<LOGPATH>\n";
  y += "    InstallLocation: /dir=<INSTALLPATH>\n";
  y += "  ExpectedReturnCodes:\n";
  for (const auto& [code, response] : {std::pair{1602, "cancelledByUser"}, std::pair{1618, "installInProgress"},
                                       std::pair{3010, "rebootRequiredToFinish"}, std::pair{87, "invalidParameter"}})
    y += "  - InstallerReturnCode: " + std::to_string(code) + "\n    ReturnResponse: " + response + "\n";
  y += "  AppsAndFeaturesEntries:\n";
  y += "  - DisplayName: " + Quoted(name) + "\n";
  if (!company.empty()) y += "    Publisher: " + Quoted(company) + "\n";
  if (!displayVersion.empty()) y += "    DisplayVersion: " + Quoted(displayVersion) + "\n";
  y += "    ProductCode: " + Quoted(name) + "\n";
  y += "ManifestType: singleton\n";
  y += "ManifestVersion: 1.6.0\n";

  if (o.output.empty()) {
    std::fwrite(y.data(), 1, y.size(), stdout);
    return 0;
  }
  std::ofstream out(o.output, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(y.data(), static_cast<std::streamsize>(y.size())) || !out.flush())
    return Refuse(o, "cannot write " + o.output);
  return 0;
}

}  // namespace touch
