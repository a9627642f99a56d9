// The product folder's DACL.
#include "system/folder_acl.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>


namespace touch {
namespace {

// P: protected (nothing inherited from above); OICI: inherited by folders and files.
// FA is full control; 0x1200a9 is FILE_GENERIC_READ | FILE_GENERIC_EXECUTE.
constexpr wchar_t kProductFolderSddl[] =
    L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

}  // namespace

UniqueLocal InstallFolderSecurity() {
  PSECURITY_DESCRIPTOR raw = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kProductFolderSddl, SDDL_REVISION_1, &raw, nullptr))
    return UniqueLocal();
  return UniqueLocal(raw);
}

bool ProtectInstallFolder(const std::u16string& folder) {
  UniqueLocal owned = InstallFolderSecurity();
  if (!owned) return false;
  PSECURITY_DESCRIPTOR raw = owned.get();
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  PSID owner = nullptr;
  if (!GetSecurityDescriptorDacl(raw, &present, &dacl, &defaulted) || !present || !dacl) return false;
  GetSecurityDescriptorOwner(raw, &owner, &defaulted);
  std::wstring path(folder.begin(), folder.end());
  // Taking ownership for the group needs the token to hold it as an owner group;
  // where it does not, the DACL alone is set.
  if (owner && SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                     OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                         PROTECTED_DACL_SECURITY_INFORMATION,
                                     owner, nullptr, dacl, nullptr) == ERROR_SUCCESS)
    return true;
  return SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                               dacl, nullptr) == ERROR_SUCCESS;
}

}  // namespace touch
