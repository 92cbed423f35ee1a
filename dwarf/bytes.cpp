/*
 * Decodes numbers, strings and sub-pieces from a byte run by moving one position forward. A read
 * that fails returns zero or an empty view and sets a flag that stays set, so a caller can make
 * several reads and test `broken()` once afterwards. The two free functions at the end build on
 * these reads, and views and pieces point into the original bytes, which must outlive them.
 */
#include "dwarf/bytes.h"

namespace dwarf {

std::uint64_t Cursor::fixed(std::size_t width) {
  // Width 0 passes on an unbroken cursor and yields 0 without moving.
  if (broken_ || width > 8 || left() < width) {
    broken_ = true;
    return 0;
  }
  std::uint64_t value = 0;
  const std::uint8_t* number = bytes_.data + pos_;
  if (bytes_.order == ByteOrder::kBigEndian) {
    for (std::size_t i = 0; i < width; ++i) value = value << 8 | number[i];
  } else {
    // Bytes 34 12 give 0x1234 here; the cast comes first because a byte promoted to int could not
    // be shifted by 32 or more.
    for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(number[i]) << (8 * i);
  }
  pos_ += width;
  return value;
}

std::uint64_t Cursor::uleb() {
  std::uint64_t value = 0;
  for (unsigned shift = 0;; shift += 7) {
    if (at_end()) {
      broken_ = true;
      return 0;
    }
    const std::uint8_t byte = bytes_.data[pos_++];
    // Bits past the 64th are dropped, yet the bytes are still consumed, so the cursor lands after
    // the whole number.
    if (shift < 64) value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

std::int64_t Cursor::sleb() {
  std::uint64_t value = 0;
  for (unsigned shift = 0;; shift += 7) {
    if (at_end()) {
      broken_ = true;
      return 0;
    }
    const std::uint8_t byte = bytes_.data[pos_++];
    if (shift < 64) value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) {
      // Copies the sign bit, 0x40 of the last byte, into the bits above: a lone 0x7F becomes -1.
      // At shift 63 no bits remain to fill, and shifting by 70 would be undefined.
      if (shift + 7 < 64 && (byte & 0x40) != 0) value |= ~std::uint64_t{0} << (shift + 7);
      return static_cast<std::int64_t>(value);
    }
  }
}

std::string_view Cursor::cstring() {
  if (broken_) return {};
  for (std::size_t end = pos_; end < bytes_.size; ++end) {
    if (bytes_.data[end] == 0) {
      const std::string_view text(reinterpret_cast<const char*>(bytes_.data + pos_), end - pos_);
      pos_ = end + 1;
      return text;
    }
  }
  broken_ = true;
  return {};
}

void Cursor::skip(std::uint64_t count) {
  // Compared in 64 bits before narrowing, so a huge count cannot wrap the position.
  if (broken_ || count > left()) {
    broken_ = true;
    return;
  }
  pos_ += static_cast<std::size_t>(count);
}

Bytes Cursor::take(std::uint64_t count) {
  if (broken_ || count > left()) {
    broken_ = true;
    return {};
  }
  const Bytes piece{bytes_.data + pos_, static_cast<std::size_t>(count), bytes_.order};
  pos_ += static_cast<std::size_t>(count);
  return piece;
}

bool ReadInitialLength(Cursor& cursor, InitialLength& out) {
  constexpr std::uint64_t kSixtyFourBit = 0xFFFFFFFF;
  constexpr std::uint64_t kFirstReserved = 0xFFFFFFF0;
  out = InitialLength{};
  out.length = cursor.u32();
  if (out.length == kSixtyFourBit) {
    out.offset_size = 8;
    out.length = cursor.u64();
  } else if (out.length >= kFirstReserved) {
    cursor.fail();
  }
  // A failed read above left length 0, so the broken flag alone tells failure from an empty unit.
  if (!cursor.broken() && out.length > cursor.left()) cursor.fail();
  return !cursor.broken();
}

std::string_view StringAt(Bytes section, std::uint64_t offset) {
  if (offset >= section.size) return {};
  Cursor cursor(section, static_cast<std::size_t>(offset));
  const std::string_view text = cursor.cstring();
  return cursor.broken() ? std::string_view{} : text;
}

}  // namespace dwarf
