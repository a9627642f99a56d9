// Where an installation puts its shortcuts and its autostart value, decided from
// the account that installs. A person installing gets them in their own Start
// menu, desktop and HKCU Run key, as always. An account that is no person's has
// no profile anyone logs on to: LocalSystem (as deployment tools run installers,
// in session 0), LocalService, NetworkService, or any logon without the
// INTERACTIVE group (a service, a scheduled task, a remote run). Its shortcuts
// would reach nobody, so they go to the all-users Start menu and desktop and the
// autostart to HKLM's Run key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace touch {

// The installing process's account as its token names it, in SID strings.
struct InstallingAccount {
  std::u16string userSid;                 // "S-1-5-18"; empty when it could not be read
  std::vector<std::u16string> groupSids;  // the groups that count (not deny-only)
};

enum class ShellPlaces : std::uint8_t {
  User,      // the installing account's own Start menu, desktop and HKCU Run key
  AllUsers,  // the all-users Start menu and desktop, HKLM's Run key
};

inline constexpr std::u16string_view kLocalSystemSid = u"S-1-5-18";
inline constexpr std::u16string_view kInteractiveSid = u"S-1-5-4";

// AllUsers for LocalSystem, LocalService and NetworkService, and for an account
// whose groups lack INTERACTIVE; User otherwise, and when the account is unknown
// (an empty user SID), so that an installation keeps the places it always had.
// SID strings compare in any ASCII case.
ShellPlaces ShellPlacesFor(const InstallingAccount& account);

}  // namespace touch
