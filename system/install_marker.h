// The note, in the product key, of an installation under way: the path of the
// install log that the installer writes as it goes. It is written before the
// installation changes anything and removed when it ends either way, so a run that
// is killed leaves it behind and the next run finds that run's log, wherever its
// base folder was. The product key (HKLM\SOFTWARE\OrvanelV5, as a 32-bit program
// sees it) holds it as the string value "PendingInstallLog".
#pragma once

#include <string>

namespace touch {

inline constexpr wchar_t kPendingInstallLogValue[] = L"PendingInstallLog";

// Creates the product key if needed and stores the log path. False when the key
// or the value cannot be written.
bool WriteInstallMarker(const std::u16string& logPath);

// The log path of an installation that did not end, or false when there is none.
bool ReadInstallMarker(std::u16string& logPath);

// Removes the note when it names logPath (letter case aside), so that one run
// never removes the note of another. A product key that only held the note goes
// with it.
void ClearInstallMarker(const std::u16string& logPath);

}  // namespace touch
