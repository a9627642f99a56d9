// The package manifest that pkgtool build reads: UTF-8 text, one directive per
// line. docs/packaging.md describes the syntax for product teams.
//
//   # comment (a line whose first non-blank character is #), blank lines
//   Root NAME                       the package's root folder name (once)
//   Payload FOLDER                  the payload folder, relative to the manifest (once)
//   CompanyFolder NAME | ProductFolder NAME
//   MainApplication | Uninstaller | MainService | SystemFile | AutoStart |
//   LaunchAfterInstall PATH
//   StartMenuShortcut | DesktopMenuEntry | DesktopShortcut PATH TEXT
//   Service PATH [DESCRIPTION]
//   DriverSet SLOT=PATH ...         slots x86_install x64_install x86_uninstall x64_uninstall
//   LicenseText LANGUAGE PATH       a manifest name of core/languages.h (German)
//
// Arguments are separated by blanks. A double-quoted run keeps blanks, and "" in
// it stands for one quote; backslashes are plain characters, so package paths are
// written as they are (bin\panel.exe).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/package_writer.h"

namespace touch {

// The manifest's and pkgtool list's names of the driver slots, by DriverSlot.
inline constexpr std::array<std::string_view, kDriverSlotCount> kDriverSlotNames = {
    "x86_install", "x64_install", "x86_uninstall", "x64_uninstall"};

// One directive as written, with the strings already converted to UTF-16.
struct ManifestDirective {
  int line = 0;
  std::uint8_t key = 0;
  std::vector<std::u16string> paths;   // package paths to check against the payload
  std::u16string text;                 // folder name, display text or description
  bool hasText = false;
  std::uint8_t code = 0;               // license language
  std::vector<DriverItem> drivers;
};

struct Manifest {
  std::string file;     // as given, for messages
  std::u16string root;
  std::string payload;  // resolved against the manifest's folder
  std::vector<ManifestDirective> directives;
};

// Reads and checks the manifest; false with "FILE:LINE: message" in error.
bool ReadManifest(const std::string& path, Manifest& out, std::string& error);
// The same for manifest text already read; path names it in messages and is the
// folder the payload is resolved against.
bool ParseManifest(std::string_view text, const std::string& path, Manifest& out, std::string& error);

// Appends the directive's script record.
void WriteDirective(const ManifestDirective& d, ScriptWriter& script);

}  // namespace touch
