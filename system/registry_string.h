// Reading a path-sized string value from the registry, as the installer reads back
// what it wrote there (the product key, the note of an installation under way).
#pragma once

#include <windows.h>

#include <string>

namespace touch {

// The value into a 260-unit field, terminated by the reader. REG_SZ, as the
// installer writes its values, or REG_EXPAND_SZ taken as it stands (unexpanded);
// a value of another type, an empty one or one that does not fit counts as absent.
bool ReadRegistryString(HKEY key, const wchar_t* name, std::u16string& out);

}  // namespace touch
