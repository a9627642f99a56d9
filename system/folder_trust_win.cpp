// Reading folders' descriptors for the trusted-folder rule.
#include "system/folder_trust_win.h"

#include <aclapi.h>

#include "core/text16.h"
#include "system/installing_account.h"
#include "system/win_handles.h"

namespace touch {
namespace {

// The SID of an access entry of a kind that names one directly; the object kinds
// (which carry GUIDs before it) are read for their mask and taken as anyone.
bool ReadEntry(const ACE_HEADER* header, AccessEntry& out) {
  // Header and mask come first in every kind handled here, so one cast serves them all; SidStart
  // begins the SID only in the kinds that are not object entries, and only those cases read it.
  const auto* basic = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
  out.inheritOnly = (header->AceFlags & INHERIT_ONLY_ACE) != 0;
  out.mask = basic->Mask;
  switch (header->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
      out.allows = true;
      out.sid = SidString(const_cast<DWORD*>(&basic->SidStart));
      return true;
    case ACCESS_DENIED_ACE_TYPE:
    case ACCESS_DENIED_CALLBACK_ACE_TYPE:
      out.allows = false;
      out.sid = SidString(const_cast<DWORD*>(&basic->SidStart));
      return true;
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
      out.allows = true;
      // SID strings begin with "S-", so this text equals none of them.
      out.sid = u"(an object entry)";
      return true;
    default:
      return false;  // audit and label entries grant nothing
  }
}

}  // namespace

bool ReadFolderSecurity(PSECURITY_DESCRIPTOR descriptor, FolderSecurity& out) {
  out = FolderSecurity();
  if (!descriptor) return false;
  PSID owner = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  PACL dacl = nullptr;
  if (GetSecurityDescriptorOwner(descriptor, &owner, &defaulted)) out.owner = SidString(owner);
  if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted)) return !out.owner.empty();
  // Windows lets everyone in when the DACL is absent or null, and nobody when it has zero entries:
  // the first leaves hasDacl false, the second sets it with an empty list.
  out.hasDacl = present && dacl;
  if (out.hasDacl) {
    // The list keeps the DACL's order, which Windows follows when allow and deny entries meet.
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
      void* ace = nullptr;
      AccessEntry entry;
      if (GetAce(dacl, i, &ace) && ReadEntry(static_cast<const ACE_HEADER*>(ace), entry))
        out.entries.push_back(std::move(entry));
    }
  }
  return true;
}

std::vector<std::u16string> TrustedAccounts() {
  std::vector<std::u16string> accounts = BuiltinTrustedAccounts();
  UniqueHandleNull token;
  // If the token cannot be opened or read, the built-in accounts are returned alone, so a failure
  // adds no trust.
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) {
    // The SID lies behind TOKEN_USER in this same buffer, which has room for the largest one; its
    // text is taken before the buffer goes.
    alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE] = {};
    DWORD size = 0;
    if (GetTokenInformation(token.get(), TokenUser, buffer, sizeof(buffer), &size)) {
      std::u16string self = SidString(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
      if (!self.empty()) accounts.push_back(std::move(self));
    }
  }
  return accounts;
}

std::vector<std::u16string> TrustedAccountsWith(const std::u16string& installingUser) {
  if (installingUser.empty()) return TrustedAccounts();
  std::vector<std::u16string> accounts = BuiltinTrustedAccounts();
  accounts.push_back(installingUser);
  return accounts;
}

// Reads the process token on each call; a caller with many folders can build the list once and
// pass it to the other overload.
std::u16string FolderChangerOf(const std::u16string& path) { return FolderChangerOf(path, TrustedAccounts()); }

// Each step that fails gives the same non-empty answer, so a failure is never taken for "nobody".
std::u16string FolderChangerOf(const std::u16string& path, const std::vector<std::u16string>& trusted) {
  // The folder itself, not what a link there would lead to.
  UniqueFile folder(CreateFileW(W(path), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                nullptr));
  if (!folder) return u"(unreadable)";
  PSECURITY_DESCRIPTOR raw = nullptr;
  if (GetSecurityInfo(folder.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                      nullptr, nullptr, nullptr, nullptr, &raw) != ERROR_SUCCESS)
    return u"(unreadable)";
  // GetSecurityInfo allocates the descriptor and leaves freeing it to the caller; owner and DACL
  // point into it, so it must outlive ReadFolderSecurity.
  UniqueLocal descriptor(raw);
  FolderSecurity security;
  if (!ReadFolderSecurity(descriptor.get(), security)) return u"(unreadable)";
  return FolderChanger(security, trusted);
}

}  // namespace touch
