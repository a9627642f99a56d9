// The system's own words for an error code (FormatMessage), in the interface's
// language where the system has them, else in its own.
#pragma once

#include <cstdint>
#include <string>

namespace touch {

// The message of a Win32 error code, without its trailing line break; empty
// for 0 or a code the system has no text for.
std::u16string SystemErrorText(std::uint32_t error, std::uint32_t languageId);

}  // namespace touch
