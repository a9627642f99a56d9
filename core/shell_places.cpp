// The installing account's shell places; see shell_places.h.
#include "core/shell_places.h"

#include <algorithm>

#include "core/text16.h"

namespace touch {
namespace {

// Chooses between the user's own and the all-users shell places. ShellPlacesFor tests in a fixed
// order: an unreadable account, then the service accounts, then the INTERACTIVE group. SameSid
// does the comparisons, ignoring ASCII case.
bool SameSid(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

// The service accounts of every Windows: LocalSystem, LocalService, NetworkService.
constexpr std::u16string_view kServiceAccounts[] = {kLocalSystemSid, u"S-1-5-19", u"S-1-5-20"};

}  // namespace

ShellPlaces ShellPlacesFor(const InstallingAccount& account) {
  if (account.userSid.empty()) return ShellPlaces::User;
  // Tested before the groups, so a LocalSystem token that carries INTERACTIVE still gets AllUsers.
  for (std::u16string_view service : kServiceAccounts)
    if (SameSid(account.userSid, service)) return ShellPlaces::AllUsers;
  const bool interactive = std::any_of(account.groupSids.begin(), account.groupSids.end(),
                                       [](const std::u16string& group) { return SameSid(group, kInteractiveSid); });
  return interactive ? ShellPlaces::User : ShellPlaces::AllUsers;
}

}  // namespace touch
