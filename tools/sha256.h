// SHA-256 (FIPS 180-4) of a byte buffer, for the installer digest a winget
// manifest carries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace touch {

std::array<std::uint8_t, 32> Sha256(const std::uint8_t* data, std::size_t size);

// The digest as 64 upper-case hexadecimal digits, as winget writes it.
std::string Sha256Hex(const std::uint8_t* data, std::size_t size);

}  // namespace touch
