// Sizes for the License page; see disk_space.h.
#include "core/disk_space.h"

#include "core/run_log.h"

namespace touch {

std::uint64_t PayloadBytes(const PackageTree& tree) {
  std::uint64_t total = 0;
  // Null entries are passed over and add nothing to the total.
  for (const auto& file : tree.allFiles)
    if (file) total += file->size;
  return total;
}

std::u16string SizeText(std::uint64_t bytes) {
  static constexpr const char16_t* kUnits[] = {u" KB", u" MB", u" GB", u" TB"};
  if (bytes < 1024) return Decimal(bytes) + u" bytes";
  std::uint64_t unit = 1024;
  int index = 0;
  // Stops at the last unit, so sizes from 1024 TB up stay in TB. 1048575 bytes stop at KB, since
  // 1048575 / 1024 is 1023, and read "1023.9 KB".
  while (index < 3 && bytes / unit >= 1024) {
    unit *= 1024;
    ++index;
  }
  // Integer division does the rounding down: 1536 bytes give 15360 / 1024 = 15 tenths, shown as
  // "1.5 KB".
  const std::uint64_t tenths = bytes * 10 / unit;  // bytes < 2^64 / 10 for every drive there is
  return Decimal(tenths / 10) + u"." + Decimal(tenths % 10) +
         kUnits[index];
}

std::u16string SpaceLine(std::u16string_view requiredLabel, std::uint64_t required,
                         std::u16string_view availableLabel, const std::uint64_t* available) {
  std::u16string line(requiredLabel);
  line += SizeText(required);
  // Null means the free space is unknown, which differs from a pointer to 0: that one is shown as
  // "0 bytes".
  if (available) {
    line += u"   ";
    line.append(availableLabel);
    line += SizeText(*available);
  }
  return line;
}

}  // namespace touch
