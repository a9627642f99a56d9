// Reading a folder's DACL back the way an auditor would: which SIDs it allows what,
// whether it is protected from the folder above, and whether any entry was
// inherited. Wine stores security descriptors but enforces none, so the tests judge
// what is stored.
#pragma once

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "system/win_handles.h"

namespace touch::test {

struct AceView {
  std::string sid;  // string form: S-1-5-18 SYSTEM, S-1-5-32-544 Administrators, S-1-5-32-545 Users
  DWORD mask = 0;
  BYTE flags = 0;
  BYTE type = 0;
};

struct DaclView {
  bool read = false;
  bool isProtected = false;
  std::string owner;
  std::vector<AceView> aces;
};

inline std::string SidText(PSID sid) {
  LPWSTR text = nullptr;
  if (!sid || !::ConvertSidToStringSidW(sid, &text)) return {};
  UniqueLocal owned(text);
  std::string out;
  for (const wchar_t* p = text; *p; ++p) out.push_back(static_cast<char>(*p));
  return out;
}

inline DaclView DaclOf(PSECURITY_DESCRIPTOR sd) {
  DaclView view;
  if (!sd) return view;
  PACL dacl = nullptr;
  PSID owner = nullptr;
  BOOL present = FALSE, defaulted = FALSE;
  ::GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
  ::GetSecurityDescriptorOwner(sd, &owner, &defaulted);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ::GetSecurityDescriptorControl(sd, &control, &revision);
  view.read = dacl != nullptr;
  view.isProtected = (control & SE_DACL_PROTECTED) != 0;
  view.owner = SidText(owner);
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* raw = nullptr;
    if (!::GetAce(dacl, i, &raw)) continue;
    auto* header = static_cast<ACE_HEADER*>(raw);
    AceView ace;
    ace.type = header->AceType;
    ace.flags = header->AceFlags;
    if (header->AceType == ACCESS_ALLOWED_ACE_TYPE || header->AceType == ACCESS_DENIED_ACE_TYPE) {
      auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(raw);
      ace.mask = allowed->Mask;
      ace.sid = SidText(&allowed->SidStart);
    }
    view.aces.push_back(ace);
  }
  return view;
}

inline DaclView ReadDacl(const std::u16string& path) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  std::wstring wide(path.begin(), path.end());
  if (::GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | OWNER_SECURITY_INFORMATION,
                              nullptr, nullptr, nullptr, nullptr, &sd) != ERROR_SUCCESS)
    return DaclView{};
  UniqueLocal owned(sd);
  return DaclOf(sd);
}

// Wine keeps no security descriptor of a file or folder on these machines: what
// GetNamedSecurityInfoW gives back is its default for every folder, whatever was
// set. Windows stores and enforces what is set.
inline bool UnderWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Sets a DACL from its SDDL text (for a scene: a base folder everyone may write to).
inline bool SetDaclText(const std::u16string& path, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr)) return false;
  UniqueLocal owned(sd);
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  ::GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
  std::wstring wide(path.begin(), path.end());
  return ::SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, dacl,
                                 nullptr) == ERROR_SUCCESS;
}

inline constexpr wchar_t kEveryoneWritesSddl[] = L"D:(A;OICI;FA;;;WD)(A;OICI;FA;;;BU)(A;OICI;FA;;;AU)";

// Empty when the DACL lets only SYSTEM and Administrators change anything
// and Users read and execute, all inherited below and nothing from above; otherwise
// what is wrong with it.
inline std::string AdminOnlyFault(const DaclView& view) {
  if (!view.read) return "no DACL could be read";
  if (!view.isProtected) return "the DACL is not protected from the folder above";
  constexpr DWORD kWrites = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                            FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
  constexpr DWORD kReadRun = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
  bool system = false, admins = false, users = false;
  for (const AceView& ace : view.aces) {
    if (ace.flags & INHERITED_ACE) return "an entry for " + ace.sid + " is inherited";
    if (ace.type != ACCESS_ALLOWED_ACE_TYPE) continue;
    const BYTE below = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    if ((ace.flags & below) != below) return "the entry for " + ace.sid + " is not inherited below";
    if (ace.sid == "S-1-5-18") {
      system = (ace.mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
    } else if (ace.sid == "S-1-5-32-544") {
      admins = (ace.mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
    } else if (ace.sid == "S-1-5-32-545") {
      if (ace.mask & kWrites) return "Users may write";
      users = (ace.mask & kReadRun) == kReadRun;
    } else {
      return "an entry allows " + ace.sid;
    }
  }
  if (!system) return "SYSTEM lacks full control";
  if (!admins) return "Administrators lack full control";
  if (!users) return "Users cannot read and execute";
  return {};
}

}  // namespace touch::test
