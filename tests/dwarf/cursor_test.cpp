/*
 * Checks how a Cursor reads numbers and strings from a Bytes piece in either byte order, and what
 * it does when the bytes run out. A read that does not fit gives zero or an empty string and
 * breaks the cursor for good, so a caller can make several reads and test broken() once.
 * ReadInitialLength is held to the same rule: a length it refuses leaves the cursor broken.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dwarf/bytes.h"

namespace {

using dwarf::Bytes;
using dwarf::Cursor;

// The result points into the vector and copies nothing, so the vector must outlive every piece and
// cursor made from it.
Bytes Of(const std::vector<std::uint8_t>& bytes) { return {bytes.data(), bytes.size()}; }

// Each byte carries seven bits, lowest group first, and its top bit says that another follows. E5
// 8E 26 gives 0x65 + (0x0E << 7) + (0x26 << 14) = 624485. In the signed form bit 6 of the last
// byte is the sign: C0 BB 78 is 1973696 unsigned, and 1973696 - 2^21 = -123456 signed.
TEST(Cursor, VariableLengthNumbers) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint64_t unsigned_value;
    std::int64_t signed_value;
  };
  const Case cases[] = {
      {{0x02}, 2, 2},
      {{0x7F}, 127, -1},
      {{0x80, 0x01}, 128, 128},
      {{0xE5, 0x8E, 0x26}, 624485, 624485},
      {{0xC0, 0xBB, 0x78}, 1973696, -123456},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, UINT64_MAX, -1},
  };
  for (const Case& c : cases) {
    Cursor u(Of(c.bytes));
    EXPECT_EQ(u.uleb(), c.unsigned_value);
    // Being exactly at the end shows that the number took all its bytes and no more.
    EXPECT_TRUE(u.at_end() && !u.broken());
    Cursor s(Of(c.bytes));
    EXPECT_EQ(s.sleb(), c.signed_value);
  }
}

TEST(Cursor, ReadingPastTheEndBreaksTheCursorAndGivesZero) {
  const std::vector<std::uint8_t> bytes = {0x01, 0x02, 0x03, 0x80};
  Cursor fixed(Of(bytes));
  EXPECT_EQ(fixed.u16(), 0x0201u);
  // Only two of the four bytes needed are left, and they are not returned as a partial value.
  EXPECT_EQ(fixed.u32(), 0u);
  EXPECT_TRUE(fixed.broken());
  EXPECT_EQ(fixed.u8(), 0u);  // stays broken

  // Starting at offset 3 leaves only 0x80, whose top bit promises a byte that does not exist.
  Cursor unterminated(Of(bytes), 3);
  EXPECT_EQ(unterminated.uleb(), 0u);
  EXPECT_TRUE(unterminated.broken());
  Cursor unterminated_signed(Of(bytes), 3);
  EXPECT_EQ(unterminated_signed.sleb(), 0);
  EXPECT_TRUE(unterminated_signed.broken());

  // None of the four bytes is zero, so the string has no end within the piece.
  Cursor text(Of(bytes));
  EXPECT_TRUE(text.cstring().empty());
  EXPECT_TRUE(text.broken());

  Cursor skip(Of(bytes));
  skip.skip(5);
  EXPECT_TRUE(skip.broken());
  EXPECT_TRUE(dwarf::StringAt(Of(bytes), 9).empty());
}

TEST(Cursor, LittleEndianFixedWidths) {
  const std::vector<std::uint8_t> bytes = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 'a', 'b', 0};
  Cursor cursor(Of(bytes));
  EXPECT_EQ(cursor.fixed(3), 0x332211u);
  cursor = Cursor(Of(bytes));
  EXPECT_EQ(cursor.u64(), 0x8877665544332211u);
  // The terminating zero is consumed too: 8 + 2 + 1 bytes bring the cursor to the end.
  EXPECT_EQ(cursor.cstring(), "ab");
  EXPECT_TRUE(cursor.at_end() && !cursor.broken());
}

// A big-endian file (an s390x program) holds the same numbers with their bytes the other way
// round; only the order that the piece carries decides, and its sub-pieces and the pieces taken
// from it keep that order.
TEST(Cursor, BigEndianFixedWidths) {
  const std::vector<std::uint8_t> bytes = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};
  const Bytes big = Of(bytes).in_order(dwarf::ByteOrder::kBigEndian);
  Cursor cursor(big);
  EXPECT_EQ(cursor.fixed(3), 0x112233u);
  EXPECT_EQ(cursor.u16(), 0x4455u);
  cursor = Cursor(big);
  EXPECT_EQ(cursor.u64(), 0x1122334455667788u);
  EXPECT_EQ(cursor.u8(), 0x99u);
  // The sub-piece runs from offset 6 to the end, the four bytes 77 88 99 AA.
  Cursor from_sub(big.sub(6));
  EXPECT_EQ(from_sub.u32(), 0x778899AAu);
  Cursor outer(big);
  outer.skip(1);
  Cursor from_take(outer.take(4));
  EXPECT_EQ(from_take.u32(), 0x22334455u);
  // The 64-bit initial length's escape reads the same in both orders; the length after it does not.
  const std::vector<std::uint8_t> length_bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0x01, 0xAA};
  // Read in the other order, the eight length bytes would give 2^56, far beyond the single byte
  // that follows, and the read would be refused.
  Cursor length_cursor(Of(length_bytes).in_order(dwarf::ByteOrder::kBigEndian));
  dwarf::InitialLength length;
  ASSERT_TRUE(dwarf::ReadInitialLength(length_cursor, length));
  EXPECT_EQ(length.length, 1u);
  EXPECT_EQ(length.offset_size, 8u);
}

// Every unit, line program and table opens with this length; the reserved values and a length
// beyond the bytes must stop the reader before it measures anything.
TEST(Cursor, InitialLengths) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool readable;
    std::uint64_t length;
    std::uint8_t offset_size;
    // Where the cursor must stand afterwards: 4 for the short form, 4 + 8 = 12 when the escape
    // comes first.
    std::size_t offset_after;
  };
  // 0xFFFFFFFF announces a 64-bit length, and 0xFFFFFFF0 to 0xFFFFFFFE are refused. A length may
  // equal the bytes left, as 2 does in the first case, but 3 with two bytes left is refused.
  const Case cases[] = {
      {"32-bit", {0x02, 0, 0, 0, 0xAA, 0xBB}, true, 2, 4, 4},
      {"32-bit, empty", {0, 0, 0, 0}, true, 0, 4, 4},
      {"64-bit", {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0, 0xAA}, true, 1, 8, 12},
      {"first reserved value", {0xF0, 0xFF, 0xFF, 0xFF, 0, 0}, false, 0, 0, 0},
      {"last reserved value", {0xFE, 0xFF, 0xFF, 0xFF, 0, 0}, false, 0, 0, 0},
      {"longer than the bytes left", {0x03, 0, 0, 0, 0xAA, 0xBB}, false, 0, 0, 0},
      {"64-bit, longer than the bytes left", {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 0xAA}, false, 0, 0, 0},
      {"cut short", {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cursor cursor(Of(c.bytes));
    dwarf::InitialLength length;
    EXPECT_EQ(dwarf::ReadInitialLength(cursor, length), c.readable);
    EXPECT_EQ(cursor.broken(), !c.readable);
    if (!c.readable) continue;
    EXPECT_EQ(length.length, c.length);
    EXPECT_EQ(length.offset_size, c.offset_size);
    EXPECT_EQ(cursor.offset(), c.offset_after);
  }
}

}  // namespace
