// The Windows side of the settings file: where the default base folder comes from,
// and the system ANSI code page that the Path attribute is written in.
#include <windows.h>
#include <shlobj.h>

#include <cwchar>

#include "system/settings_win.h"
#include "system/shell_registry.h"
#include "system/win_handles.h"

namespace touch {
namespace {

std::u16string WidenAnsi(std::string_view text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), W(out.data()), n);
  return out;
}

std::string NarrowAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const wchar_t* wide = reinterpret_cast<const wchar_t*>(text.data());
  int n = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Opening by the UTF-16 path itself, rather than by an ANSI rendering of it, keeps
// a settings file in a folder whose name the code page cannot spell readable.
std::FILE* OpenWide(const std::u16string& path, const char* mode) {
  std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(W(path), wideMode.c_str());
}

}  // namespace

bool OnLocalFixedDrive(std::u16string_view folder) {
  if (folder.size() < 2 || folder[1] != u':') return false;
  const wchar_t root[] = {static_cast<wchar_t>(folder[0]), L':', L'\\', L'\0'};
  return GetDriveTypeW(root) == DRIVE_FIXED;
}

SettingsPlatform WindowsSettingsPlatform() {
  SettingsPlatform platform;
  // On failure the default folder stays empty, as the folder query left it.
  SpecialFolder(CSIDL_PROGRAM_FILES, true, platform.programFiles);
  platform.openFile = OpenWide;
  platform.widen = WidenAnsi;
  platform.narrow = NarrowAnsi;
  platform.usableDrive = OnLocalFixedDrive;
  return platform;
}

bool LoadSettings(const std::u16string& filePath, SetupSettings& settings) {
  return LoadSettings(filePath, settings, WindowsSettingsPlatform());
}

}  // namespace touch
