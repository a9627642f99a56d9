// The version resource's ProductVersion; see version_resource.h.
#include "tools/version_resource.h"

#include <vector>

#include "core/byte_reader.h"
#include "core/text16.h"
#include "tools/pe_resource.h"

namespace touch {
namespace {

constexpr std::uint16_t kVersionType = 16;
constexpr std::uint16_t kVersionId = 1;
constexpr std::size_t kMaxKeyUnits = 64;

struct Block {
  std::u16string key;
  std::size_t value = 0, valueBytes = 0;  // offsets within the resource
  std::size_t children = 0, end = 0;
};

std::size_t Align4(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

bool U16(ByteReader& r, std::uint16_t& out) {
  std::uint8_t lo, hi;
  if (!r.u8(lo) || !r.u8(hi)) return false;
  out = static_cast<std::uint16_t>(lo | hi << 8);
  return true;
}

// The block at 'at', which must end within 'limit'.
bool ReadBlock(const std::uint8_t* data, std::size_t limit, std::size_t at, Block& out) {
  ByteReader r(data, limit, 0);
  std::uint16_t length, valueLength, type;
  if (!r.seek(at) || !U16(r, length) || !U16(r, valueLength) || !U16(r, type) || length < 6 ||
      length > limit - at || !r.str16(out.key, kMaxKeyUnits))
    return false;
  out.end = at + length;
  out.value = Align4(r.pos());
  out.valueBytes = type == 1 ? std::size_t{valueLength} * 2 : valueLength;
  if (out.value > out.end || out.valueBytes > out.end - out.value) {
    // A text value's length may count past a short block: what is there is the value.
    if (out.value > out.end) return false;
    out.valueBytes = out.end - out.value;
  }
  out.children = Align4(out.value + out.valueBytes);
  return true;
}

// The children of a block, in order; false when one lies outside it.
bool Children(const std::uint8_t* data, const Block& parent, std::vector<Block>& out) {
  out.clear();
  for (std::size_t at = parent.children; at + 6 <= parent.end;) {
    Block child;
    if (!ReadBlock(data, parent.end, at, child)) return false;
    out.push_back(child);
    at = Align4(child.end);
  }
  return true;
}

bool SameKey(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

const Block* Child(const std::vector<Block>& blocks, std::u16string_view key) {
  for (const Block& b : blocks)
    if (SameKey(b.key, key)) return &b;
  return nullptr;
}

}  // namespace

bool ReadProgramProductVersion(const std::uint8_t* image, std::size_t size, std::u16string& out) {
  const std::uint8_t* data = nullptr;
  std::size_t length = 0;
  if (!FindProgramResource(image, size, kVersionType, kVersionId, data, length)) return false;
  Block root;
  std::vector<Block> top, vars, tables, strings;
  if (!ReadBlock(data, length, 0, root) || !Children(data, root, top)) return false;

  // The first language and code page of \VarFileInfo\Translation.
  const Block* varInfo = Child(top, u"VarFileInfo");
  if (!varInfo || !Children(data, *varInfo, vars)) return false;
  const Block* translation = Child(vars, u"Translation");
  if (!translation || translation->valueBytes < 4) return false;
  ByteReader r(data, length, translation->value);
  std::uint16_t language, codePage;
  if (!U16(r, language) || !U16(r, codePage)) return false;
  // The string table's key: both numbers as four hexadecimal digits each.
  std::u16string name;
  for (std::uint16_t n : {language, codePage})
    for (int shift = 12; shift >= 0; shift -= 4) name.push_back(u"0123456789abcdef"[(n >> shift) & 0xF]);

  const Block* stringInfo = Child(top, u"StringFileInfo");
  if (!stringInfo || !Children(data, *stringInfo, tables)) return false;
  const Block* table = Child(tables, name);
  if (!table || !Children(data, *table, strings)) return false;
  const Block* version = Child(strings, u"ProductVersion");
  if (!version) return false;
  // The text ends at its first zero, never past the block.
  std::u16string text;
  for (std::size_t at = version->value; at + 2 <= version->value + version->valueBytes; at += 2) {
    const char16_t c = static_cast<char16_t>(data[at] | data[at + 1] << 8);
    if (c == 0) break;
    text.push_back(c);
  }
  if (text.empty()) return false;
  out = std::move(text);
  return true;
}

}  // namespace touch
