// PE resource lookup (pe_resource.h). Every offset is checked against the file
// through a ByteReader; relative virtual addresses are turned into file offsets
// with the section table.
#include "tools/pe_resource.h"

#include <string>
#include <vector>

#include "core/byte_reader.h"

namespace touch {
namespace {

// Finds one resource in a PE image held in memory and returns a pointer into that image, copying
// nothing, so the result lasts only as long as the caller's buffer. Both FindProgramResource
// overloads lead to FindResource, which goes from the headers to the section table and then down
// the three directory levels: type, id and language. FindEntry searches one level, and FileOffset
// maps the addresses found to places in the file.
struct Section {
  std::uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

bool u16At(const ByteReader& base, std::size_t at, std::uint16_t& out) {
  // Works on a copy, so the caller's reader keeps its position. The low byte comes first: 0x50
  // 0x45 gives 0x4550.
  ByteReader r = base;
  std::uint8_t lo, hi;
  if (!r.seek(at) || !r.u8(lo) || !r.u8(hi)) return false;
  out = static_cast<std::uint16_t>(lo | hi << 8);
  return true;
}

bool u32At(const ByteReader& base, std::size_t at, std::uint32_t& out) {
  ByteReader r = base;
  return r.seek(at) && r.u32(out);
}

bool FileOffset(const std::vector<Section>& sections, std::uint32_t rva, std::size_t& out) {
  for (const auto& s : sections) {
    // With virtualAddress 0x3000, virtualSize 0x500, rawSize 0x200 and rawOffset 0x1400, the
    // address 0x3010 maps to 0x1410. 0x3300 lies in the section but past its raw data, so it is
    // refused.
    const std::uint32_t span = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
    if (rva >= s.virtualAddress && rva - s.virtualAddress < span) {
      if (rva - s.virtualAddress >= s.rawSize) return false;  // not in the file
      out = std::size_t{s.rawOffset} + (rva - s.virtualAddress);
      return true;
    }
  }
  return false;
}

// The entry of a resource directory (at dir, inside the resource section at base)
// whose name or id matches; its OffsetToData field in found.
bool FindEntry(const ByteReader& r, std::size_t base, std::size_t dir, std::u16string_view name, std::uint32_t id,
               bool first, std::uint32_t& found) {
  // A directory header is 16 bytes, with the counts of named and numbered entries in its last
  // four. Entries of 8 bytes follow, a name or id and then the data field.
  std::uint16_t named, ids;
  if (!u16At(r, dir + 12, named) || !u16At(r, dir + 14, ids)) return false;
  for (std::uint32_t i = 0; i < std::uint32_t{named} + ids; ++i) {
    std::uint32_t entryName, data;
    if (!u32At(r, dir + 16 + 8 * i, entryName) || !u32At(r, dir + 20 + 8 * i, data)) return false;
    // With first set, entry 0 is taken whatever its name or id.
    bool match = first;
    // The high bit marks a name, stored as a 16-bit length and that many UTF-16 units at an offset
    // from the resource section's base. The comparison is exact, including case.
    if (!match && (entryName & 0x80000000u) && !name.empty()) {
      const std::size_t at = base + (entryName & 0x7FFFFFFFu);
      std::uint16_t length;
      if (!u16At(r, at, length) || length != name.size()) continue;
      match = true;
      for (std::size_t c = 0; c < length && match; ++c) {
        std::uint16_t unit;
        match = u16At(r, at + 2 + 2 * c, unit) && unit == name[c];
      }
    } else if (!match && !(entryName & 0x80000000u) && name.empty()) {
      match = entryName == id;
    }
    if (match) {
      found = data;
      return true;
    }
  }
  return false;
}

// The resource of the type named typeName (or, when that is empty, numbered typeId).
bool FindResource(const std::uint8_t* image, std::size_t size, std::u16string_view typeName, std::uint16_t typeId,
                  std::uint16_t id, const std::uint8_t*& bytes, std::size_t& length);

}  // namespace

bool LooksLikeProgram(const std::uint8_t* bytes, std::size_t size) {
  return size >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

bool FindProgramResource(const std::uint8_t* image, std::size_t size, std::u16string_view type, std::uint16_t id,
                         const std::uint8_t*& bytes, std::size_t& length) {
  // An empty name would make FindResource search by number, here for type 0, so it is refused
  // first.
  return !type.empty() && FindResource(image, size, type, 0, id, bytes, length);
}

bool FindProgramResource(const std::uint8_t* image, std::size_t size, std::uint16_t type, std::uint16_t id,
                         const std::uint8_t*& bytes, std::size_t& length) {
  return FindResource(image, size, {}, type, id, bytes, length);
}

namespace {

bool FindResource(const std::uint8_t* image, std::size_t size, std::u16string_view typeName, std::uint16_t typeId,
                  std::uint16_t id, const std::uint8_t*& bytes, std::size_t& length) {
  ByteReader r(image, size);
  std::uint32_t pe, signature;
  std::uint16_t sectionCount, optionalSize, magic;
  // The field at 0x3C holds the PE header's offset, and the signature is "PE" followed by two zero
  // bytes.
  if (!LooksLikeProgram(image, size) || !u32At(r, 0x3C, pe) || !u32At(r, pe, signature) || signature != 0x00004550 ||
      !u16At(r, std::size_t{pe} + 6, sectionCount) || !u16At(r, std::size_t{pe} + 20, optionalSize))
    return false;
  const std::size_t optional = std::size_t{pe} + 24;
  if (!u16At(r, optional, magic)) return false;
  // The data directories start at 96 (PE32) or 112 (PE32+); the resources are the third.
  const std::size_t directories = optional + (magic == 0x20B ? 112 : 96);
  std::uint32_t resourceRva;
  // Each data directory takes 8 bytes, so the third starts at 16. A zero address means the image
  // has no resources.
  if (!u32At(r, directories + 16, resourceRva) || resourceRva == 0) return false;

  std::vector<Section> sections;
  // The section table follows the optional header, whose size is read from the file because it
  // varies.
  const std::size_t table = optional + optionalSize;
  for (std::uint16_t i = 0; i < sectionCount; ++i) {
    Section s;
    const std::size_t at = table + 40 * std::size_t{i};
    if (!u32At(r, at + 8, s.virtualSize) || !u32At(r, at + 12, s.virtualAddress) || !u32At(r, at + 16, s.rawSize) ||
        !u32At(r, at + 20, s.rawOffset))
      return false;
    sections.push_back(s);
  }
  std::size_t base;
  if (!FileOffset(sections, resourceRva, base)) return false;

  std::uint32_t level1, level2, level3;
  // A set high bit in the data field means a subdirectory. The first two levels must have it and
  // the third must not, as it leads to the data entry. The language is not chosen: the first one
  // listed is used.
  if (!FindEntry(r, base, base, typeName, typeId, false, level1) || !(level1 & 0x80000000u)) return false;
  if (!FindEntry(r, base, base + (level1 & 0x7FFFFFFFu), {}, id, false, level2) || !(level2 & 0x80000000u)) return false;
  if (!FindEntry(r, base, base + (level2 & 0x7FFFFFFFu), {}, 0, true, level3) || (level3 & 0x80000000u)) return false;
  // Directory offsets count from the resource base, but the data entry holds an image address,
  // which has to go through the section table again.
  std::uint32_t dataRva, dataSize;
  if (!u32At(r, base + level3, dataRva) || !u32At(r, base + level3 + 4, dataSize)) return false;
  std::size_t at;
  // Testing at > size first keeps the subtraction from wrapping. The outputs are set only after
  // this, so a failed search leaves them as they were.
  if (!FileOffset(sections, dataRva, at) || at > size || size - at < dataSize) return false;
  bytes = image + at;
  length = dataSize;
  return true;
}

}  // namespace

}  // namespace touch
