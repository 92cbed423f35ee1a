// Source positions from a table that the build put into the program file (section
// .cerchio_lines, written by scripts/line_table_section from the DWARF line table), for
// processors without a DWARF reading library at run time. The lookup follows the same rules as
// the one through libdw: the routine's stretch of code that holds the address sets the floor,
// the row in force one byte before the address gives the line, and only rows of the unit's own
// file count.
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>

#include "platform/line_table.h"
#include "platform/module.h"

namespace platform {

void TableText::assign(std::string_view text) {
  length_ = text.size() < kCapacity ? text.size() : kCapacity;
  for (std::size_t i = 0; i < length_; ++i) chars_[i] = text[i];
}

namespace {

constexpr std::string_view kSectionName = ".cerchio_lines";
constexpr std::size_t kMaxTable = 256u << 10;

// The table of the last lookup; a report reads it at most a few times.
char table[kMaxTable];
std::size_t table_size = 0;
int open_fd = -1;
bool table_unusable = false;

bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t size) {
  auto* out = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t got = pread(fd, out, size, static_cast<off_t>(offset));
    if (got <= 0) return false;
    out += got;
    offset += static_cast<std::uint64_t>(got);
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// The table section's text, and the link-time address of the file's first mapped byte.
bool LoadTable(int fd, std::uint64_t& mapped_start) {
  Elf64_Ehdr header;
  if (!ReadAt(fd, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
      header.e_phentsize != sizeof(Elf64_Phdr)) {
    return false;
  }
  bool have_start = false;
  const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  for (unsigned i = 0; i < header.e_phnum && !have_start; ++i) {
    Elf64_Phdr program;
    if (!ReadAt(fd, header.e_phoff + i * sizeof program, &program, sizeof program)) return false;
    if (program.p_type == PT_LOAD) {
      mapped_start = program.p_vaddr & ~(page - 1);
      have_start = true;
    }
  }
  Elf64_Shdr names;
  if (!have_start || header.e_shstrndx >= header.e_shnum ||
      !ReadAt(fd, header.e_shoff + header.e_shstrndx * sizeof names, &names, sizeof names)) {
    return false;
  }
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section;
    if (!ReadAt(fd, header.e_shoff + i * sizeof section, &section, sizeof section)) return false;
    char name[kSectionName.size() + 1] = {};
    if (section.sh_name >= names.sh_size ||
        !ReadAt(fd, names.sh_offset + section.sh_name, name, names.sh_size - section.sh_name < sizeof name ? names.sh_size - section.sh_name : sizeof name)) {
      continue;
    }
    if (std::string_view(name, strnlen(name, sizeof name)) != kSectionName || name[kSectionName.size()] != '\0') continue;
    if (section.sh_size > kMaxTable || !ReadAt(fd, section.sh_offset, table, section.sh_size)) return false;
    table_size = section.sh_size;
    return true;
  }
  return false;
}

// One record of the table: its kind, two hexadecimal or decimal fields and a name.
struct Record {
  char kind = 0;
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::string_view name;
};

class Records {
 public:
  bool next(Record& r) {
    while (at_ < table_size) {
      const char* begin = table + at_;
      const void* newline = std::memchr(begin, '\n', table_size - at_);
      const std::size_t length = newline ? static_cast<const char*>(newline) - begin : table_size - at_;
      at_ += length + 1;
      if (parse({begin, length}, r)) return true;
    }
    return false;
  }

 private:
  static bool parse(std::string_view line, Record& r) {
    if (line.size() < 2 || line[1] != ' ') return false;
    r.kind = line[0];
    line.remove_prefix(2);
    const int second_base = r.kind == 'S' ? 16 : 10;
    auto [p, e] = std::from_chars(line.data(), line.data() + line.size(), r.first, 16);
    if (e != std::errc{} || p == line.data() + line.size() || *p != ' ') return false;
    auto [q, e2] = std::from_chars(p + 1, line.data() + line.size(), r.second, second_base);
    if (e2 != std::errc{} || q == line.data() + line.size() || *q != ' ') return false;
    r.name = std::string_view(q + 1, static_cast<std::size_t>(line.data() + line.size() - (q + 1)));
    return true;
  }
  std::size_t at_ = 0;
};

// The row in force at `target`, counting only rows at or above `floor`: of rows at one address the
// last one, but an end of sequence never hides the start of the next one placed right behind it.
bool RowAt(std::uint64_t floor, std::uint64_t target, Record& best) {
  Records records;
  Record r;
  bool found = false;
  bool best_ends = false;
  while (records.next(r)) {
    if (r.kind != 'R' || r.first < floor || r.first > target) continue;
    const bool ends = r.second == 0;
    if (!found || r.first > best.first || (r.first == best.first && (best_ends || !ends))) {
      best = r;
      best_ends = ends;
      found = true;
    }
  }
  return found && !best_ends;
}

void Describe(std::uint64_t pc, std::string_view unit, LineInfo& info) {
  Records records;
  Record stretch;
  bool in_routine = false;
  while (records.next(stretch)) {
    if (stretch.kind == 'S' && stretch.first <= pc && pc < stretch.second) {
      in_routine = true;
      break;
    }
  }
  if (!in_routine) return;
  info.routine.assign(stretch.name);
  Record row;
  if (pc > stretch.first && RowAt(stretch.first, pc - 1, row) && row.name == unit) {
    info.line = static_cast<std::uint32_t>(row.second);
    info.source.assign(unit);
  } else if (RowAt(stretch.first, pc, row) && row.name == unit) {
    info.source.assign(unit);
  }
}

}  // namespace

void CloseLineTable() {
  if (open_fd >= 0) close(open_fd);
  open_fd = -1;
}

bool ReadLineInfo(const char* path, std::uintptr_t base, const void* address, std::string_view unit,
                  LineInfo& info) {
  info = LineInfo{};
  CloseLineTable();
  if (path == nullptr || *path == '\0') return false;
  open_fd = open(path, O_RDONLY | O_CLOEXEC);
  if (open_fd < 0) return false;
  std::uint64_t start = 0;
  const bool usable = LoadTable(open_fd, start);
  CloseLineTable();
  if (usable) Describe(reinterpret_cast<std::uintptr_t>(address) - base + start, unit, info);
  return usable;
}

bool GetLineInfo(const void* address, std::string_view unit, LineInfo& info) {
  info = LineInfo{};
  if (table_unusable) return false;
  LoadedModule module{};
  if (!FindLoadedModule(address, module)) return false;
  if (!ReadLineInfo(module.path, module.base, address, unit, info)) {
    table_unusable = true;
    return false;
  }
  return true;
}

}  // namespace platform
