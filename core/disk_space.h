// The space an installation takes and the space a drive has, as the License page
// shows them under the install target: the package's file bytes, and a byte count
// written the way Explorer writes sizes (KB, MB, GB with one decimal, binary units).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/package_tree.h"

namespace touch {

// The bytes of every file the package writes.
std::uint64_t PayloadBytes(const PackageTree& tree);

// "512 bytes", "1.5 KB", "12.3 MB", "40.0 GB"; one decimal, rounded down, so a
// size never reads larger than it is.
std::u16string SizeText(std::uint64_t bytes);

// The line under the target: "<required>12.3 MB   <available>40.0 GB"; without
// the free space (the drive could not be asked), the required part alone.
std::u16string SpaceLine(std::u16string_view requiredLabel, std::uint64_t required,
                         std::u16string_view availableLabel, const std::uint64_t* available);

}  // namespace touch
