// The version resource of setup.exe and of each program of the sample product, read
// back from the built files as Windows reads it (version.dll): the six strings that
// deployment tools show, all from the build's one version number, and the numeric
// version that agrees with them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/text16.h"
#include "system/version_info.h"
#include "system/win_handles.h"

namespace touch {
namespace {

std::u16string BesideThisTest(const char16_t* name) {
  wchar_t buffer[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  std::u16string path = U(buffer);
  return path.substr(0, path.rfind(u'\\') + 1) + name;
}

// One string of the file's US English (Unicode) block; "<missing>" when absent.
std::u16string VersionString(const std::vector<BYTE>& block, const wchar_t* name) {
  wchar_t query[128];
  std::swprintf(query, 128, L"\\StringFileInfo\\040904b0\\%ls", name);
  void* text = nullptr;
  UINT units = 0;
  if (!VerQueryValueW(block.data(), query, &text, &units) || !text) return u"<missing>";
  return U(static_cast<const wchar_t*>(text));
}

struct Program {
  const char16_t* file;
  const char16_t* description;
};

constexpr Program kPrograms[] = {
    {u"setup.exe", u"Multitouch Driver Installation"},
    {u"touchpanel.exe", u"Touch screen calibration panel"},
    {u"touchsvc.exe", u"Touch screen service"},
    {u"uninstall.exe", u"Touch screen software uninstaller"},
};

TEST(VersionInfo, EveryProgramNamesMakerProductAndTheBuildVersion) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(ToUtf8(program.file));
    const std::u16string path = BesideThisTest(program.file);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(W(path), &ignored);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(W(path), 0, size, block.data()));

    EXPECT_EQ(VersionString(block, L"CompanyName"), TOUCH_EXPECT_COMPANY);
    EXPECT_EQ(VersionString(block, L"FileDescription"), program.description);
    EXPECT_EQ(VersionString(block, L"FileVersion"), TOUCH_EXPECT_VERSION);
    EXPECT_EQ(VersionString(block, L"ProductName"), TOUCH_EXPECT_PRODUCT);
    EXPECT_EQ(VersionString(block, L"ProductVersion"), TOUCH_EXPECT_VERSION);
    EXPECT_EQ(VersionString(block, L"LegalCopyright"), TOUCH_EXPECT_COPYRIGHT);
    EXPECT_EQ(VersionString(block, L"OriginalFilename"), program.file);

    // The numbers say the same as the text: "1.2.3" is 1.2.3.0.
    void* fixed = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &fixed, &bytes));
    ASSERT_GE(bytes, sizeof(VS_FIXEDFILEINFO));
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    wchar_t numbers[64];
    std::swprintf(numbers, 64, L"%u.%u.%u.%u", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                  HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
    std::u16string expected = TOUCH_EXPECT_VERSION;
    for (std::size_t dots = std::count(expected.begin(), expected.end(), u'.'); dots < 3; ++dots) expected += u".0";
    EXPECT_EQ(U(numbers), expected);
    EXPECT_EQ(info->dwProductVersionMS, info->dwFileVersionMS);
    EXPECT_EQ(info->dwProductVersionLS, info->dwFileVersionLS);
  }
}

// The reader the installer uses for the uninstall entry and the run log.
TEST(VersionInfo, ProductVersionIsReadOnlyFromAVersionResource) {
  std::u16string version = u"untouched";
  ASSERT_TRUE(ReadProductVersion(BesideThisTest(u"touchpanel.exe"), version));
  EXPECT_EQ(version, TOUCH_EXPECT_VERSION);

  // This test program carries no version resource; a file that is no program, and
  // one that does not exist, name no version either.
  version = u"untouched";
  EXPECT_FALSE(ReadProductVersion(BesideThisTest(u"version_info_test.exe"), version));
  wchar_t temp[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::u16string text = U(temp) + u"version_info_test.txt";
  {
    UniqueFile f(CreateFileW(W(text), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(f);
    DWORD written = 0;
    WriteFile(f.get(), "MZ not a program", 16, &written, nullptr);
  }
  EXPECT_FALSE(ReadProductVersion(text, version));
  DeleteFileW(W(text));
  EXPECT_FALSE(ReadProductVersion(BesideThisTest(u"no such program.exe"), version));
  EXPECT_EQ(version, u"untouched");
}

}  // namespace
}  // namespace touch
