// The optional settings file script.ini beside the executable: an XML element
// Unattended whose attributes preset the language, the license answer, whether the
// panel program is shown, the driver step's HID number and the install base folder.
// Reading it adds every missing attribute with its default and writes the file
// back, so that after one run it lists every setting; a complete file is never
// touched. The file logic is portable; the Program Files folder, the code-page
// conversions of Path and the opening of files by a UTF-16 path are supplied by
// the platform.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "core/languages.h"

namespace touch {

struct SetupSettings {
  std::uint32_t languageId = kDefaultLanguageId;  // Lang
  bool licenseAccepted = false;     // EndUserLicense="Agree"
  bool showPanel = false;           // ShowPanel="Yes"
  // Device="Wait" (the default) or "Skip": whether the installation waits for the
  // touch device. Optional: a missing Device is not written back.
  bool deviceRequired = true;
  // How long a wait for the device lasts at most; 0: until the device comes.
  std::uint32_t deviceWaitSeconds = 0;
  std::int32_t hid = 1;             // HID
  std::u16string path;              // Path: install base folder, at most 259 characters
  // path is the product folder itself, not a base folder: it came from /dir= on the
  // command line, never from the file.
  bool pathIsProductFolder = false;
  // Log: where the run log goes (a full path, or a name relative to the program's
  // folder); empty: no run log. Optional: a missing Log is not written back.
  std::u16string log;
  // A Path that the file gives but that cannot be used: the value as read, and why
  // (pathRefusal is empty when Path was taken or absent). path keeps the default;
  // a run that installs unattended ends on it instead, before any change.
  std::u16string refusedPath;
  std::u16string pathRefusal;
};

// What the settings logic needs from the system.
struct SettingsPlatform {
  // The default base folder (the Program Files folder).
  std::u16string programFiles;
  // Opens a file by its UTF-16 path with a C mode string; null on failure.
  std::function<std::FILE*(const std::u16string& path, const char* mode)> openFile;
  // 8-bit text in the system ANSI code page to UTF-16, and back: the Path and Log
  // values of a file that is neither UTF-8 nor UTF-16 (core/settings_encoding.h).
  std::function<std::u16string(std::string_view)> widen;
  std::function<std::string(std::u16string_view)> narrow;
  // Whether a folder's drive is a local fixed drive (not a share, a removable or
  // optical drive, nor a letter with nothing behind it); unset: every drive is.
  std::function<bool(std::u16string_view folder)> usableDrive;
};

// Reads the settings file at filePath into settings (defaults first), appends the
// missing attributes and rewrites the file when it appended any. Returns false when
// the file is missing, empty or not well-formed XML; true otherwise, whether or not
// the rewrite succeeded. The file is read in its own encoding (UTF-8 or UTF-16 by
// their marks, UTF-8 by its declaration, the ANSI code page otherwise) and a
// rewrite keeps that encoding and its mark. Path is taken in its normal form when
// it is an absolute local folder (core/local_folder.h) on a drive the platform
// calls usable; any other Path (empty, relative, UNC, a device path, one holding
// %, on a share or a removable drive, longer than 259 characters) is refused: the
// default folder stays, refusedPath and pathRefusal say what and why, and the
// file keeps it as it is. The optional Log attribute is read when present (a value
// over 259 characters is ignored) and never added, so it alone never causes a
// rewrite; a rewrite keeps it as it stands. So is the optional Device attribute:
// "Skip" installs without waiting for the device, any other value waits.
bool LoadSettings(const std::u16string& filePath, SetupSettings& settings,
                  const SettingsPlatform& platform);

// "%d" as the settings file reads HID: leading white space, an optional sign, at
// least one digit; anything after the digits is ignored. Out-of-range values are
// clamped to the 32-bit range. False when no number starts the text.
bool ParseSettingsInt(std::string_view text, std::int32_t& out);

}  // namespace touch
