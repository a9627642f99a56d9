// The trusted-folder decision (see folder_trust.h).
#include "core/folder_trust.h"

#include "core/text16.h"

namespace touch {
namespace {

bool SameSid(const std::u16string& a, const std::u16string& b) {
  // Equal lengths are settled first, so the loop can index b with a's positions.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool Trusted(const std::u16string& sid, const std::vector<std::u16string>& trusted) {
  for (const std::u16string& t : trusted)
    if (SameSid(sid, t)) return true;
  return false;
}

}  // namespace

const std::vector<std::u16string>& BuiltinTrustedAccounts() {
  static const std::vector<std::u16string> kAccounts = {
      u"S-1-5-18",      // SYSTEM
      u"S-1-5-32-544",  // Administrators
      u"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",  // TrustedInstaller
  };
  return kAccounts;
}

// The owner is tested before the DACL, so a foreign owner is the one named even when entries would
// also fail. Entries are then taken in order and the first foreign writer ends the search.
std::u16string FolderChanger(const FolderSecurity& security, const std::vector<std::u16string>& trusted) {
  if (security.owner.empty()) return u"(no owner)";
  if (!Trusted(security.owner, trusted)) return security.owner;
  if (!security.hasDacl) return u"(no DACL)";
  for (const AccessEntry& entry : security.entries) {
    // One shared bit is enough to count: mask 0x2 goes on to the SID test, while 0x1 has no bit in
    // common and is skipped.
    if (!entry.allows || entry.inheritOnly || !(entry.mask & kFolderChangeAccess)) continue;
    if (!Trusted(entry.sid, trusted)) return entry.sid;
  }
  // A DACL that is present but has no entries also ends here, as it allows nobody.
  return {};
}

}  // namespace touch
