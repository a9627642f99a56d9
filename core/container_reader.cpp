// Reading a range of a container in the slices it lies in (container_reader.h).
#include "core/container_reader.h"

#include <algorithm>

namespace touch {

bool ReadRange(const ContainerReader& reader, std::uint64_t offset, std::size_t size, const ByteSliceVisitor& visit) {
  if (size == 0) return true;
  if (offset > reader.size() || reader.size() - offset < size) return false;
  ContainerSpan span;
  while (size > 0) {
    if (!reader.SpanAt(offset, span)) return false;
    const std::size_t skip = static_cast<std::size_t>(offset - span.offset);
    const std::size_t n = std::min(size, span.size - skip);
    if (!visit(span.bytes + skip, n)) return false;
    offset += n;
    size -= n;
  }
  return true;
}

}  // namespace touch
