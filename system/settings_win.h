// The settings file on Windows: the platform that LoadSettings reads and writes
// through.
#pragma once

#include <string>

#include "core/settings.h"

namespace touch {

// The Windows platform: SHGetSpecialFolderPathW(CSIDL_PROGRAM_FILES, create),
// CP_ACP conversions, _wfopen, OnLocalFixedDrive.
SettingsPlatform WindowsSettingsPlatform();

// True when the folder (an absolute local path, "C:\\...") lies on a local fixed
// drive: GetDriveTypeW of its root is DRIVE_FIXED.
bool OnLocalFixedDrive(std::u16string_view folder);

// LoadSettings with the Windows platform.
bool LoadSettings(const std::u16string& filePath, SetupSettings& settings);

}  // namespace touch
