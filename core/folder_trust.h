// Who may change a folder, decided from its security descriptor: the rule behind
// the folders the elevated installer and removal trust. A folder counts as the
// administrators' own when its owner and every account that an access-allowed
// entry of its DACL lets write, add, delete or re-permission are trusted accounts
// (SYSTEM, the Administrators group, TrustedInstaller and the administrator's own
// account that runs the installer). The owner counts as a writer because an owner
// may always rewrite the DACL. The system side reads a real descriptor into this
// form; the decision itself is portable so that it can be tested with descriptors
// made up for the purpose (the Windows build under Wine cannot show it: Wine
// reports the same descriptor for every file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace touch {

// The access bits that let an account change a folder or what lies in it:
// FILE_ADD_FILE (FILE_WRITE_DATA), FILE_ADD_SUBDIRECTORY (FILE_APPEND_DATA),
// FILE_DELETE_CHILD, DELETE, WRITE_DAC, WRITE_OWNER, GENERIC_WRITE, GENERIC_ALL.
inline constexpr std::uint32_t kFolderChangeAccess =
    0x2u | 0x4u | 0x40u | 0x10000u | 0x40000u | 0x80000u | 0x40000000u | 0x10000000u;

// One entry of a DACL as the decision needs it; the account as its SID text.
struct AccessEntry {
  bool allows = true;        // an access-allowed entry (of any kind); false: a denying one
  bool inheritOnly = false;  // INHERIT_ONLY_ACE: applies to what is made below, not here
  std::uint32_t mask = 0;
  std::u16string sid;
};

struct FolderSecurity {
  std::u16string owner;  // empty: the descriptor names none
  bool hasDacl = false;  // false: no DACL, which lets everyone do everything
  std::vector<AccessEntry> entries;
};

// "S-1-5-18", "S-1-5-32-544" and TrustedInstaller's service SID.
const std::vector<std::u16string>& BuiltinTrustedAccounts();

// The first account that may change the folder and is not in trusted; empty when
// only trusted accounts may. "(no owner)" and "(no DACL)" stand for descriptors
// that leave the folder open to anyone. Denying entries are not counted in the
// folder's favour: an account allowed anywhere counts as a writer, which only ever
// distrusts too much. SIDs are compared without regard to letter case.
std::u16string FolderChanger(const FolderSecurity& security, const std::vector<std::u16string>& trusted);

}  // namespace touch
