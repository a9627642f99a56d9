// The installation's entries in the shell and the registry: shortcuts, the desktop
// context-menu entry, system-folder files, the Add/Remove Programs entry, the
// autostart value (the installing account's or every user's) and the product key. The program is 32-bit: on 64-bit
// Windows its system folder and HKLM\SOFTWARE are redirected, and the paths and
// keys it records are the ones a 32-bit process sees. String values are REG_SZ
// stored with their terminator. The operations that make an entry return its
// outcome with the system's code of a failure (result.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/install_plan.h"
#include "core/shell_places.h"
#include "system/result.h"

namespace touch {

// A registry key as the install log records it: root (HKEY value) and sub-key.
struct RegistryKeyRef {
  std::uint32_t root = 0;
  std::u16string subKey;
};

inline constexpr char16_t kProductKeyPath[] = u"SOFTWARE\\OrvanelV5";

// Saves a shell link to target at linkPath + ".lnk", put in place by a rename that
// never writes through what stands there (system/file_replace.h), below place (the
// folder's final path; empty: as it is now). Done when the link is in place.
Result CreateShortcut(const std::u16string& linkPath, const std::u16string& target, const std::u16string& place = {});

// HKCR\DesktopBackground\Shell\<text> with "Icon", "Position" = "Bottom" and a
// command of the quoted program path. Done when all three values were written.
Result AddDesktopMenuEntry(const std::u16string& program, const std::u16string& text);

// Deletes the entry created under exactly that text. Always true.
bool RemoveDesktopMenuEntry(const std::u16string& text);

// Writes the entry's file into the system folder and gives the path written (also
// when the creation failed). Done when the file was created and fully written; a
// file that could not be filled is deleted again.
Result CopyToSystemFolder(const FileRef& entry, std::u16string& outPath);

// What the Add/Remove Programs entry of an installation says about it.
struct UninstallEntry {
  std::u16string name;         // key name and DisplayName: the product folder name
  std::u16string uninstaller;  // installed path of the uninstaller
  std::u16string publisher;    // the company name
  std::u16string version;      // DisplayVersion; empty: the product names none, no value
  std::u16string location;     // InstallLocation: the product folder
  std::uint32_t sizeKiB = 0;   // EstimatedSize: what the installation wrote, in KiB
  // VersionMajor and VersionMinor, from the version; absent: no values.
  std::optional<std::uint32_t> versionMajor, versionMinor;
  std::u16string installDate;  // InstallDate, "YYYYMMDD"; empty: no value
};

// HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\<name>: DisplayIcon,
// DisplayName, Publisher and UninstallString, then DisplayVersion, InstallLocation,
// EstimatedSize, NoModify = 1, NoRepair = 1 and QuietUninstallString (the quoted
// uninstaller and "/quiet"), then VersionMajor, VersionMinor and InstallDate. Stops
// at the first value that cannot be written; done
// when every value was written.
Result WriteUninstallEntry(const UninstallEntry& entry);

// The uninstaller that the entry <name> names (its DisplayIcon, the plain path);
// false when there is no such entry or value.
bool ReadEntryUninstaller(const std::u16string& name, std::u16string& uninstaller);

// Deletes the uninstall entry <name> if it is there. Always true.
bool DeleteUninstallEntry(const std::u16string& name);

// The ...\Run value named BaseNameOf(command) holding the command, below root
// (HKEY_CURRENT_USER for the installing account, HKEY_LOCAL_MACHINE for every
// user). The Run key is opened, never created.
Result SetRunValue(HKEY root, const std::u16string& command);
bool DeleteRunValue(HKEY root, const std::u16string& command);

// Creates or opens HKLM\SOFTWARE\OrvanelV5 and, when the plan designates a main
// application, writes the product's values into it. A non-empty logPath is written
// as "UninstallLog" (the next installation finds this one by it, wherever the
// service lies); an empty one deletes a value an earlier installation left. Done
// when the key was created or opened; out then names it for the install log.
inline constexpr wchar_t kUninstallLogValue[] = L"UninstallLog";
Result WriteProductKey(const InstallPlan& plan, const std::u16string& logPath, RegistryKeyRef& out);

// SHGetSpecialFolderPathW: the folder of a CSIDL, created when asked. False when the
// shell has no such folder.
bool SpecialFolder(int csidl, bool create, std::u16string& out);

// The CSIDL of the Start-menu programs folder and of the desktop folder of those
// places: the installing account's own, or the all-users folders.
int StartMenuFolderOf(ShellPlaces places);
int DesktopFolderOf(ShellPlaces places);

}  // namespace touch
