// The product folder's DACL.
#include "system/folder_acl.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include "core/text16.h"
#include "system/folder_entries.h"
#include "system/link_guard.h"

namespace touch {
namespace {

// P: protected (nothing inherited from above); OICI: inherited by folders and files.
// FA is full control; 0x1200a9 is FILE_GENERIC_READ | FILE_GENERIC_EXECUTE.
constexpr wchar_t kProductFolderSddl[] =
    L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

// Setting an owner other than oneself needs the restore privilege (or taking
// ownership, for the Administrators group); an elevated token holds both, off.
void EnableOwnerPrivileges() {
  UniqueHandleNull token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put())) return;
  for (const wchar_t* name : {L"SeRestorePrivilege", L"SeTakeOwnershipPrivilege"}) {
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // A privilege the token lacks leaves the DACL-only path below.
    if (LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid))
      AdjustTokenPrivileges(token.get(), FALSE, &privileges, sizeof(privileges), nullptr, nullptr);
  }
}

// The owner and protected DACL on one entry, through a handle to the entry itself.
bool ProtectEntry(const std::u16string& path, PSID owner, PACL dacl) {
  UniqueFile entry(CreateFileW(W(path), WRITE_DAC | WRITE_OWNER | READ_CONTROL,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!entry) return false;
  return SetSecurityInfo(entry.get(), SE_FILE_OBJECT,
                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                         owner, nullptr, dacl, nullptr) == ERROR_SUCCESS;
}

void ProtectBelow(const std::u16string& folder, PSID owner, PACL dacl) {
  ForEachEntry(folder, u"*", [owner, dacl](const WIN32_FIND_DATAW& entry, const std::u16string& path) {
    const std::u16string_view name = U(entry.cFileName);
    // A link is not entered, and what it points to is not the product's.
    if (name == u"." || name == u".." || IsLinkEntry(path)) return;
    // An entry that refuses (in use by a program that shares nothing) keeps its
    // descriptor; the folder above already keeps users from replacing it.
    ProtectEntry(path, owner, dacl);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ProtectBelow(path, owner, dacl);
  });
}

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

namespace touch {

bool TakeOverFolder(const std::u16string& folder) {
  if (IsLinkEntry(folder)) return false;
  UniqueLocal owned = InstallFolderSecurity();
  if (!owned) return false;
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  PSID owner = nullptr;
  if (!GetSecurityDescriptorDacl(owned.get(), &present, &dacl, &defaulted) || !present || !dacl ||
      !GetSecurityDescriptorOwner(owned.get(), &owner, &defaulted) || !owner)
    return false;
  EnableOwnerPrivileges();
  const bool done = ProtectEntry(folder, owner, dacl);
  ProtectBelow(folder, owner, dacl);
  return done;
}

}  // namespace touch
