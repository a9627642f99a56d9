// The settings file on Windows: the platform that LoadSettings reads and writes
// through.
#pragma once

#include <string>

#include "core/settings.h"

namespace touch {

// The Windows platform: SHGetSpecialFolderPathW(CSIDL_PROGRAM_FILES, create),
// CP_ACP conversions, _wfopen.
SettingsPlatform WindowsSettingsPlatform();

// LoadSettings with the Windows platform.
bool LoadSettings(const std::u16string& filePath, SetupSettings& settings);

}  // namespace touch
