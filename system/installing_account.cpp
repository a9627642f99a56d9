// The installing account from the process token; see installing_account.h.
#include "system/installing_account.h"

#include <sddl.h>

#include <vector>

#include "system/win_handles.h"

namespace touch {
namespace {

// The token's information of one class, sized by the system's first answer.
bool TokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind, std::vector<BYTE>& out) {
  DWORD size = 0;
  GetTokenInformation(token, kind, nullptr, 0, &size);
  if (size == 0) return false;
  // Whole TOKEN_GROUPS entries need the alignment of a pointer.
  out.assign(size + sizeof(void*), 0);
  return GetTokenInformation(token, kind, out.data(), size, &size) != FALSE;
}

}  // namespace

std::u16string SidString(PSID sid) {
  wchar_t* text = nullptr;
  if (!sid || !IsValidSid(sid) || !ConvertSidToStringSidW(sid, &text)) return {};
  UniqueLocal owner(text);
  return U(text);
}

InstallingAccount ReadInstallingAccount() {
  InstallingAccount account;
  UniqueHandleNull token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return account;
  std::vector<BYTE> user, groups;
  if (!TokenInformation(token.get(), TokenUser, user)) return account;
  account.userSid = SidString(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
  if (TokenInformation(token.get(), TokenGroups, groups)) {
    const auto* list = reinterpret_cast<const TOKEN_GROUPS*>(groups.data());
    for (DWORD i = 0; i < list->GroupCount; ++i) {
      if (list->Groups[i].Attributes & SE_GROUP_USE_FOR_DENY_ONLY) continue;
      std::u16string sid = SidString(list->Groups[i].Sid);
      if (!sid.empty()) account.groupSids.push_back(std::move(sid));
    }
  }
  return account;
}

}  // namespace touch
