// The ProductVersion string of a Windows program's version resource, read from
// its bytes, as the installer reads it into the uninstall entry's DisplayVersion:
// the string table of the first language and code page the translation table
// names. The resource (VS_VERSIONINFO) is a tree of blocks, each:
//   u16 length (bytes, the block with its children), u16 value length (units of
//   16 bits for a text value, bytes otherwise), u16 type (1 text), the key
//   (UTF-16, zero-ended), padding to 4 bytes, the value, padding to 4 bytes, then
//   the children up to the block's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace touch {

// False when the program has no version resource, no translation, no string table
// for it or no ProductVersion in it, or a block lies outside its parent.
bool ReadProgramProductVersion(const std::uint8_t* image, std::size_t size, std::u16string& out);

}  // namespace touch
