// Descriptors as the system hands them over, read into the trusted-folder rule.
// Wine keeps no descriptor set on a file and reports one made-up descriptor for
// every file, so the descriptors here are made from SDDL, not read from folders.
#include "system/folder_trust_win.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <string>

#include "system/folder_acl.h"
#include "system/win_handles.h"

namespace touch {
namespace {

std::u16string ChangerOf(const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR raw = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &raw, nullptr))
    return u"(bad SDDL)";
  UniqueLocal descriptor(raw);
  FolderSecurity security;
  if (!ReadFolderSecurity(descriptor.get(), security)) return u"(unreadable)";
  return FolderChanger(security, BuiltinTrustedAccounts());
}

TEST(FolderTrustWin, DescriptorsReadAsTheSystemWritesThem) {
  struct Case {
    const wchar_t* sddl;
    std::u16string changer;
  };
  const Case cases[] = {
      // What setup.exe gives its folders.
      {L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", u""},
      // Program Files: TrustedInstaller, and CREATOR OWNER only for what is made below.
      {L"O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464D:P(A;;FA;;;S-1-5-80-956008885-"
       L"3418522649-1831038044-1853292631-2271478464)(A;OICIIO;GA;;;CO)(A;;0x1301bf;;;SY)(A;;0x1301bf;;;BA)"
       L"(A;OICI;0x1200a9;;;BU)",
       u""},
      // C:\Users\Public: Everyone may add files and folders.
      {L"O:SYD:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;WD)", u"S-1-1-0"},
      // A folder an ordinary user made.
      {L"O:S-1-5-21-1-2-3-1001D:(A;OICI;FA;;;S-1-5-21-1-2-3-1001)(A;OICI;FA;;;SY)", u"S-1-5-21-1-2-3-1001"},
      // Authenticated Users may modify (a root of a second drive).
      {L"O:BAD:(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;AU)", u"S-1-5-11"},
      // A denying entry does not count in the folder's favour.
      {L"O:BAD:(D;;FA;;;BU)(A;;FA;;;BU)", u"S-1-5-32-545"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChangerOf(c.sddl), c.changer) << std::wstring(c.sddl).substr(0, 40).c_str();
  }
  // A NULL DACL lets everyone do everything (made by hand: Wine's SDDL reader
  // turns NO_ACCESS_CONTROL into an empty DACL).
  SECURITY_DESCRIPTOR open{};
  ASSERT_TRUE(InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION));
  BYTE admins[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof(admins);
  ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, admins, &size));
  ASSERT_TRUE(SetSecurityDescriptorOwner(&open, admins, FALSE));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE));
  FolderSecurity security;
  ASSERT_TRUE(ReadFolderSecurity(&open, security));
  EXPECT_EQ(FolderChanger(security, BuiltinTrustedAccounts()), u"(no DACL)");
}

TEST(FolderTrustWin, WhatSetupAppliesIsTrusted) {
  UniqueLocal applied = InstallFolderSecurity();
  ASSERT_TRUE(applied);
  FolderSecurity security;
  ASSERT_TRUE(ReadFolderSecurity(applied.get(), security));
  EXPECT_EQ(FolderChanger(security, BuiltinTrustedAccounts()), u"");
  // The running account is among the trusted (under Wine, every folder's owner).
  EXPECT_GT(TrustedAccounts().size(), BuiltinTrustedAccounts().size());
}

}  // namespace
}  // namespace touch
