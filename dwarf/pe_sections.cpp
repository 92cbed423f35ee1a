// The PE/COFF image: a DOS stub whose field at 0x3C leads to the "PE" signature, the COFF file
// header, the optional header with the image base, and the section table. A section name of
// more than eight characters (every .debug_ name but .debug_str is one) stands in the table as
// "/" and the decimal offset of the full name in the COFF string table, which follows the
// symbol table.
#include "dwarf/sections.h"

namespace dwarf {

namespace {

constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::size_t kSymbolSize = 18;
constexpr std::size_t kSectionHeaderSize = 40;

std::string_view ShortName(const std::uint8_t* field) {
  std::size_t length = 0;
  while (length < 8 && field[length] != 0) ++length;
  return {reinterpret_cast<const char*>(field), length};
}

// The full name of a section whose table entry holds "/offset"; empty when it is not found.
std::string_view LongName(std::string_view slash_name, Bytes string_table) {
  std::uint64_t offset = 0;
  if (slash_name.size() < 2) return {};
  for (char c : slash_name.substr(1)) {
    if (c < '0' || c > '9') return {};
    offset = offset * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return StringAt(string_table, offset);
}

}  // namespace

bool FindPeSections(Bytes file, DebugSections& sections) {
  // Windows runs on little-endian processors alone: every number of the image is little-endian.
  file = file.in_order(ByteOrder::kLittleEndian);
  Cursor dos(file, 0x3C);
  const std::uint32_t pe_offset = dos.u32();
  Cursor header(file, pe_offset);
  if (dos.broken() || header.broken() || header.u32() != 0x00004550) return false;  // "PE\0\0"
  header.u16();                                         // Machine
  const std::uint16_t section_count = header.u16();
  header.u32();                                         // TimeDateStamp
  const std::uint32_t symbol_table = header.u32();
  const std::uint32_t symbol_count = header.u32();
  const std::uint16_t optional_size = header.u16();
  header.u16();                                         // Characteristics
  const std::size_t optional_start = header.offset();

  const std::uint16_t magic = header.u16();
  if (magic == kPe32Magic) {
    header.skip(26);
    sections.link_base = header.u32();
  } else if (magic == kPe32PlusMagic) {
    header.skip(22);
    sections.link_base = header.u64();
  } else {
    return false;
  }
  if (header.broken()) return false;

  // The string table begins with its own size, which counts those four bytes.
  Bytes string_table;
  if (symbol_table != 0) {
    Cursor strings(file, symbol_table + std::uint64_t{symbol_count} * kSymbolSize);
    const std::uint32_t size = strings.u32();
    if (!strings.broken() && size >= 4) string_table = file.sub(symbol_table + std::uint64_t{symbol_count} * kSymbolSize, size);
  }

  Cursor table(file, optional_start + optional_size);
  for (std::uint16_t i = 0; i < section_count; ++i) {
    const Bytes entry = table.take(kSectionHeaderSize);
    if (table.broken()) return false;
    std::string_view name = ShortName(entry.data);
    if (!name.empty() && name[0] == '/') name = LongName(name, string_table);
    Cursor fields(entry, 8);
    const std::uint32_t virtual_size = fields.u32();
    fields.u32();  // VirtualAddress
    const std::uint32_t raw_size = fields.u32();
    const std::uint32_t raw_offset = fields.u32();
    // The raw size is rounded up to the file alignment; the virtual size is the section's own.
    const std::uint32_t size = virtual_size != 0 && virtual_size < raw_size ? virtual_size : raw_size;
    if (raw_offset == 0 || std::uint64_t{raw_offset} + size > file.size) continue;
    KeepSection(name, file.sub(raw_offset, size), sections);
  }
  return true;
}

}  // namespace dwarf
