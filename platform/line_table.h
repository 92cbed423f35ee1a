// Source positions from the DWARF line table of a loaded file, read on demand while a run-time
// error report is being written. Only one compilation unit is ever described: the caller names
// it, and code outside it gives nothing, however the rest of the program was compiled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// A name taken from the table, cut to what one backtrace line can hold.
class TableText {
 public:
  static constexpr std::size_t kCapacity = 255;

  std::string_view view() const { return {chars_, length_}; }
  bool empty() const { return length_ == 0; }
  void assign(std::string_view text);

 private:
  std::size_t length_ = 0;
  char chars_[kCapacity] = {};
};

struct LineInfo {
  TableText routine;       // empty when no routine holds the address
  TableText source;        // empty when no source file is recorded for the address
  std::uint32_t line = 0;  // 0 when none
};

// Describes `address` as far as the compilation unit whose name ends in the file name `unit`
// covers it. False when the file that holds the address has no usable table; after that every
// later call is false at once. A table that describes nothing at the address still gives true.
bool GetLineInfo(const void* address, std::string_view unit, LineInfo& info);

// The same lookup in the file at `path` whose first byte is mapped at `base`, without the
// memory of earlier failures.
bool ReadLineInfo(const char* path, std::uintptr_t base, const void* address, std::string_view unit,
                  LineInfo& info);

// Closes the file a lookup left open when it was cut short; nothing otherwise.
void CloseLineTable();

}  // namespace platform
