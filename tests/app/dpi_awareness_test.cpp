// setup.exe's manifest declares per-monitor DPI awareness (v2, with per-monitor
// as the fallback of systems that lack v2), read back from the activation
// context that the system builds from it. This program carries setup.exe's own
// resources, manifest included. Wine reports every program as per-monitor aware
// whatever its manifest says, so the awareness itself cannot tell the manifest's
// effect here; what the system reads from the manifest can.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring ManifestSetting(const wchar_t* nameSpace, const wchar_t* name) {
  wchar_t value[128] = {};
  SIZE_T written = 0;
  // No flags and no context: the process's default context, from manifest 1.
  if (!QueryActCtxSettingsW(0, nullptr, nameSpace, name, value, 128, &written)) return L"(none)";
  return value;
}

TEST(DpiAwareness, DeclaredPerMonitorV2WithPerMonitorBeforeIt) {
  EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
            L"PerMonitorV2, PerMonitor");
  // Windows 8.1 and 10 before 1607 read only the older element.
  EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");
}

}  // namespace
