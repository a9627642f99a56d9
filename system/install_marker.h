// The note of an installation or removal under way: the path of the install log
// that the installer writes as it goes, or that a removal works through. It is
// written before the first change and removed when the run ends either way, so a
// run that is killed leaves it behind and the next one finds that log, wherever
// its base folder was. The note has a key of its own beside the product key
// (HKLM\SOFTWARE\OrvanelV5 Setup, as a 32-bit program sees it), as the string value
// "PendingInstallLog": the product key is itself a record of the log, and undoing
// that record must not lose the note.
#pragma once

#include <string>

namespace touch {

inline constexpr char16_t kInstallMarkerKeyPath[] = u"SOFTWARE\\OrvanelV5 Setup";
inline constexpr wchar_t kPendingInstallLogValue[] = L"PendingInstallLog";

// Creates the note's key if needed and stores the log path. False when the key or
// the value cannot be written.
bool WriteInstallMarker(const std::u16string& logPath);

// The log path of an installation that did not end, or false when there is none.
bool ReadInstallMarker(std::u16string& logPath);

// Removes the note when it names logPath (letter case aside), so that one run
// never removes the note of another; the key goes with its last value.
void ClearInstallMarker(const std::u16string& logPath);

}  // namespace touch
