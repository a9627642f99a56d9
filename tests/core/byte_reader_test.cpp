/*
 * Checks ByteReader's bounds handling: reads advance a cursor, and a read that does not fit
 * returns false.
 */
#include "core/byte_reader.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

TEST(ByteReader, ReadsUnalignedLittleEndianFields) {
  // One byte, then a u32 at odd offset 1 (01 02 03 84 gives 0x84030201), then "A" with its
  // two-byte terminator: 1 + 4 + 4 = 9 bytes.
  const std::uint8_t b[] = {0xAA, 0x01, 0x02, 0x03, 0x84, 0x41, 0x00, 0x00, 0x00};
  ByteReader r(b, sizeof b);
  std::uint8_t u8;
  std::uint32_t u32;
  std::u16string s;
  ASSERT_TRUE(r.u8(u8));
  ASSERT_TRUE(r.u32(u32));
  EXPECT_EQ(u32, 0x84030201u);
  ASSERT_TRUE(r.str16(s));
  EXPECT_EQ(s, u"A");
  EXPECT_TRUE(r.at_end());
  EXPECT_FALSE(r.u8(u8));
}

TEST(ByteReader, FailedReadsLeaveTheCursor) {
  const std::uint8_t b[] = {0x41, 0x00, 0x42};  // string without terminator, odd tail
  ByteReader r(b, sizeof b);
  std::u16string s;
  std::uint32_t v;
  EXPECT_FALSE(r.str16(s));
  EXPECT_FALSE(r.u32(v));
  EXPECT_EQ(r.pos(), 0u);
  EXPECT_FALSE(r.seek(4));
  EXPECT_FALSE(r.skip(4));
  const std::uint8_t* p;
  EXPECT_FALSE(r.bytes(4, p));
}

// 259 units pass and 260 fail, although the longer string is complete and terminated.
TEST(ByteReader, StringLimitCountsUnitsWithoutTerminator) {
  ByteWriter w;
  w.str16(std::u16string(259, u'x'));
  w.str16(std::u16string(260, u'y'));
  ByteReader r(reinterpret_cast<const std::uint8_t*>(w.buffer().data()), w.size());
  std::u16string s;
  ASSERT_TRUE(r.str16(s));
  EXPECT_EQ(s.size(), 259u);
  EXPECT_FALSE(r.str16(s));
}

}  // namespace
}  // namespace touch
