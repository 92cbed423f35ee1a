// elfutils' libdw as an oracle for the reader: the same question put to a DWARF library written by
// others, answered in the reader's terms (link-time addresses, the unit's own rows only).
#pragma once

#include <cstdint>
#include <string>

struct Dwarf;  // libdw's handle of an open file

namespace dwarf_test {

struct LibdwRow {
  bool found = false;
  std::uint64_t start = 0;
  std::uint32_t line = 0;
  std::string source;  // empty for a row of another file than the unit's
};

struct LibdwPosition {
  std::string routine;
  // The row libdw finds in force at the address, if it lies in the routine's stretch; in a copy
  // inlined into the routine, the routine's statement that calls it.
  LibdwRow row;
  LibdwRow previous;  // the same just below where `row` starts
};

// One file opened through libdw for many questions.
class LibdwFile {
 public:
  explicit LibdwFile(const char* path);
  ~LibdwFile();
  LibdwFile(const LibdwFile&) = delete;
  LibdwFile& operator=(const LibdwFile&) = delete;

  bool open() const { return dwarf_ != nullptr; }
  // False when libdw cannot read the tables at `address`.
  bool Position(std::uint64_t address, LibdwPosition& position);

 private:
  int fd_ = -1;
  ::Dwarf* dwarf_ = nullptr;
};

}  // namespace dwarf_test
