// The account this program runs as, read from its process token, for the rule of
// where shortcuts and the autostart go (core/shell_places.h); and the SID strings
// the system's security structures name.
#pragma once

#include <windows.h>

#include <string>

#include "core/shell_places.h"

namespace touch {

// "S-1-5-18" for LocalSystem's SID; empty when the SID is null or invalid.
std::u16string SidString(PSID sid);

// The token's user and the groups that count for access (deny-only groups left
// out). An empty user SID when the token cannot be read.
InstallingAccount ReadInstallingAccount();

}  // namespace touch
