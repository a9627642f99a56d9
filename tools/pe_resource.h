// Finds a resource inside a Windows program's bytes, so that pkgtool can read
// the package a setup.exe carries. Only what pkgtool needs: a named type, a
// numeric id, the first language; a numbered type for the version data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace touch {

// True when the bytes start like a Windows program ("MZ").
bool LooksLikeProgram(const std::uint8_t* bytes, std::size_t size);

// The resource of the named type and numeric id in a PE image read from a file
// (not mapped): its bytes are set to where it lies in the file. False when the
// image has no such resource or any structure on the way lies outside it.
bool FindProgramResource(const std::uint8_t* image, std::size_t size, std::u16string_view type, std::uint16_t id,
                         const std::uint8_t*& bytes, std::size_t& length);
// The same for a numbered type (16 for the version resource).
bool FindProgramResource(const std::uint8_t* image, std::size_t size, std::uint16_t type, std::uint16_t id,
                         const std::uint8_t*& bytes, std::size_t& length);

}  // namespace touch
