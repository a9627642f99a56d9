// The values of the install script's byte format, shared by its writer
// (package_writer.h, pkgtool's manifest) and its reader (install_script.cpp): the
// directive keys, the two framing bytes and the driver set slots (the license
// codes are the language table's). The record layout itself is documented beside the reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace touch {

// Directive keys: the first byte of a record. A key above kLastScriptKey (or a
// negative one: the reader takes the byte as signed) makes the script malformed.
// The reader switches over this enum without a default, so a new key that it does
// not read is named by the compiler.
enum ScriptKey : std::uint8_t {
  kCompanyFolder = 0,
  kMainApplication = 1,
  kUninstaller = 2,
  kStartMenuShortcut = 3,
  kDesktopMenuEntry = 4,
  kSystemFile = 5,
  kDesktopShortcut = 6,
  kService = 7,
  kDriverSet = 8,
  kLicenseText = 9,
  kAutoStart = 10,
  kLaunchAfterInstall = 11,
  kMainService = 12,
  kProductFolder = 13,
};
inline constexpr std::uint8_t kLastScriptKey = kProductFolder;

inline constexpr std::uint8_t kScriptMarker = 0x7E;  // after the key; also separates items
inline constexpr std::uint8_t kScriptEnd = 0x7F;     // ends every record

// The slots of a DriverSet item: which batch of a driver it names.
enum DriverSlot : std::uint8_t { kX86Install = 0, kX64Install = 1, kX86Uninstall = 2, kX64Uninstall = 3 };
inline constexpr std::size_t kDriverSlotCount = 4;

// A LicenseText item's code says the language of its license. The codes are
// fixed numbers of the format, carried by the rows of core/languages.h; a license
// of a code no language shows is kept in the plan but never chosen, except as the
// head entry when nothing fits.

}  // namespace touch
