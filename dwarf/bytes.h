// A bounds-checked reading position in a run of bytes taken from the program's own file. A
// table is data the program did not produce: every read that would run past the end sets the
// cursor broken and yields zero, so a damaged file gives "no table", never a stray access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dwarf {

// The order of a number's bytes in a file: the order of the processor the file was made for. PE
// files are always little-endian; an ELF file says which in its identification bytes (big-endian
// on s390x, little-endian on x86-64, aarch64 and riscv64). The reader's own processor plays no
// part in it.
enum class ByteOrder : std::uint8_t { kLittleEndian, kBigEndian };

// A piece of the file: a section's contents or a part of one, with the order its numbers are
// written in. Until the container's header has been read the order is not known, and a piece is
// taken as little-endian; the container readers give the sections they find the file's order.
struct Bytes {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  ByteOrder order = ByteOrder::kLittleEndian;

  bool empty() const { return size == 0; }
  // The part from `offset` on, at most `length` bytes; empty when `offset` lies outside.
  Bytes sub(std::uint64_t offset, std::uint64_t length = UINT64_MAX) const {
    if (offset > size) return {nullptr, 0, order};
    const std::size_t rest = size - static_cast<std::size_t>(offset);
    return {data + offset, length < rest ? static_cast<std::size_t>(length) : rest, order};
  }
  // The same bytes, their numbers read in `byte_order`.
  Bytes in_order(ByteOrder byte_order) const { return {data, size, byte_order}; }
};

class Cursor {
 public:
  Cursor() = default;
  explicit Cursor(Bytes bytes, std::size_t offset = 0) : bytes_(bytes), pos_(offset) {
    if (offset > bytes.size) broken_ = true;
  }

  bool broken() const { return broken_; }
  bool at_end() const { return broken_ || pos_ >= bytes_.size; }
  std::size_t offset() const { return pos_; }
  std::size_t left() const { return broken_ ? 0 : bytes_.size - pos_; }
  Bytes bytes() const { return bytes_; }

  std::uint8_t u8() { return static_cast<std::uint8_t>(fixed(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(fixed(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(fixed(4)); }
  std::uint64_t u64() { return fixed(8); }
  // An unsigned number of 1 to 8 bytes, in the byte order of the piece being read.
  std::uint64_t fixed(std::size_t width);
  std::uint64_t uleb();
  std::int64_t sleb();
  // A zero-terminated text; the terminator is passed over but not part of the view.
  std::string_view cstring();
  void skip(std::uint64_t count);
  // `count` bytes as a piece of their own, passed over.
  Bytes take(std::uint64_t count);

  // Marks the cursor broken from outside, when what it read makes no sense.
  void fail() { broken_ = true; }

 private:
  Bytes bytes_;
  std::size_t pos_ = 0;
  bool broken_ = false;
};

// The length that opens a unit, a line program or a table, and the width of the offsets inside
// what it measures: a 32-bit length, or 0xFFFFFFFF and a 64-bit one. The values 0xFFFFFFF0 to
// 0xFFFFFFFE are reserved and mean nothing a reader can follow; they break the cursor, as does a
// length that runs past the bytes left. On success the cursor stands on the first measured byte.
struct InitialLength {
  std::uint64_t length = 0;
  std::uint8_t offset_size = 4;
};
bool ReadInitialLength(Cursor& cursor, InitialLength& out);

// The text that starts at `offset` of a string section; empty when it does not lie inside or
// is not terminated.
std::string_view StringAt(Bytes section, std::uint64_t offset);

}  // namespace dwarf
