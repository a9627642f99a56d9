// The rule every name from outside obeys before it becomes part of a path: a file
// or folder name of the package, the company and product folder names and the
// texts that become link file names are each one plain component of a Windows
// path, so that joining it below a folder can only ever name an entry of that
// folder. The file system would otherwise read some of them as something else:
// ".." as the parent, "a:b" as a stream, "CON" or "nul.txt" as a device, and
// "trail." or "trail " as "trail".
#pragma once

#include <string_view>

namespace touch {

// True when name is one plain component: not empty and at most 259 characters,
// not "." or "..", none of \ / : and no control character, no trailing
// dot or blank, and not a device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1-9,
// LPT1-9, also with an extension or with blanks before it).
bool IsPlainName(std::u16string_view name);

// The name of a registry key below a key of the product's: not empty, at most 259
// characters, no backslash and no control character.
bool IsPlainKeyName(std::u16string_view name);

}  // namespace touch
