// The ELF file, 64-bit or 32-bit, little-endian or big-endian: the identification bytes give the
// order of every number in the file, its headers and its debug sections alike. The file header leads to the program headers
// (the first loadable segment gives the link-time address of the first loaded byte) and to the
// section headers, whose names stand in the section-name string table.
#include "dwarf/sections.h"

namespace dwarf {

namespace {

constexpr std::uint8_t kClass32 = 1;
constexpr std::uint8_t kClass64 = 2;
constexpr std::uint8_t kLittleEndian = 1;  // ELFDATA2LSB
constexpr std::uint8_t kBigEndian = 2;     // ELFDATA2MSB
constexpr std::uint32_t kLoadSegment = 1;    // PT_LOAD
constexpr std::uint32_t kNoBits = 8;         // SHT_NOBITS
constexpr std::uint64_t kCompressed = 0x800; // SHF_COMPRESSED

struct Layout {
  std::size_t word;  // 4 or 8: the width of addresses, offsets and sizes
  std::uint64_t read(Cursor& cursor) const { return cursor.fixed(word); }
};

struct SectionHeader {
  std::uint32_t name;
  std::uint32_t type;
  std::uint64_t flags;
  std::uint64_t offset;
  std::uint64_t size;
};

SectionHeader ReadSectionHeader(Cursor cursor, const Layout& layout) {
  SectionHeader header{};
  header.name = cursor.u32();
  header.type = cursor.u32();
  header.flags = layout.read(cursor);
  layout.read(cursor);  // sh_addr
  header.offset = layout.read(cursor);
  header.size = layout.read(cursor);
  if (cursor.broken()) header.type = kNoBits;
  return header;
}

}  // namespace

bool FindElfSections(Bytes file, DebugSections& sections) {
  if (file.size < 16) return false;
  if (file.data[5] == kLittleEndian) {
    file = file.in_order(ByteOrder::kLittleEndian);
  } else if (file.data[5] == kBigEndian) {
    file = file.in_order(ByteOrder::kBigEndian);
  } else {
    return false;
  }
  Layout layout{};
  if (file.data[4] == kClass64) {
    layout.word = 8;
  } else if (file.data[4] == kClass32) {
    layout.word = 4;
  } else {
    return false;
  }
  Cursor header(file, 16);
  header.skip(2 + 2 + 4);  // e_type, e_machine, e_version
  layout.read(header);     // e_entry
  const std::uint64_t ph_offset = layout.read(header);
  const std::uint64_t sh_offset = layout.read(header);
  header.skip(4 + 2);      // e_flags, e_ehsize
  const std::uint16_t ph_size = header.u16();
  const std::uint16_t ph_count = header.u16();
  const std::uint16_t sh_size = header.u16();
  const std::uint16_t sh_count = header.u16();
  const std::uint16_t names_index = header.u16();
  if (header.broken() || sh_count == 0 || names_index >= sh_count) return false;

  for (std::uint16_t i = 0; i < ph_count; ++i) {
    Cursor segment(file, ph_offset + std::uint64_t{i} * ph_size);
    const std::uint32_t type = segment.u32();
    if (segment.broken()) return false;
    if (type != kLoadSegment) continue;
    if (layout.word == 8) segment.u32();  // p_flags comes second in the 64-bit layout
    layout.read(segment);                  // p_offset
    const std::uint64_t vaddr = layout.read(segment);
    layout.read(segment);                  // p_paddr
    layout.read(segment);                  // p_filesz
    layout.read(segment);                  // p_memsz
    if (layout.word == 4) segment.u32();   // p_flags
    const std::uint64_t align = layout.read(segment);
    if (segment.broken()) return false;
    // The loader maps whole pages: the segment's first page starts at the file's first byte.
    sections.link_base = align > 1 && (align & (align - 1)) == 0 ? vaddr & ~(align - 1) : vaddr;
    break;
  }

  const SectionHeader names = ReadSectionHeader(Cursor(file, sh_offset + std::uint64_t{names_index} * sh_size), layout);
  if (names.type == kNoBits) return false;
  const Bytes name_table = file.sub(names.offset, names.size);
  for (std::uint16_t i = 0; i < sh_count; ++i) {
    const SectionHeader section = ReadSectionHeader(Cursor(file, sh_offset + std::uint64_t{i} * sh_size), layout);
    // A compressed section would need a decompressor; without it the section is as good as absent.
    if (section.type == kNoBits || (section.flags & kCompressed) != 0) continue;
    if (section.offset > file.size || section.size > file.size - section.offset) continue;
    KeepSection(StringAt(name_table, section.name), file.sub(section.offset, section.size), sections);
  }
  return true;
}

}  // namespace dwarf
