// Source positions from the program's own file, read with the DWARF reader, where no DWARF
// library is installed for the processor. The file is mapped read-only for the length of one
// lookup and unmapped again.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dwarf/lookup.h"
#include "platform/line_table.h"
#include "platform/module.h"

namespace platform {
namespace {

// What a lookup holds open; a fault that cuts it short leaves it for CloseLineTable.
int open_fd = -1;
void* open_view = MAP_FAILED;
std::size_t open_size = 0;

// Set once the file turned out to have no usable table: a report must not keep paying for that.
bool table_unusable = false;

bool MapFile(const char* path, dwarf::Bytes& bytes) {
  open_fd = open(path, O_RDONLY | O_CLOEXEC);
  if (open_fd < 0) return false;
  struct stat st {};
  if (fstat(open_fd, &st) != 0 || st.st_size <= 0) return false;
  open_size = static_cast<std::size_t>(st.st_size);
  open_view = mmap(nullptr, open_size, PROT_READ, MAP_PRIVATE, open_fd, 0);
  if (open_view == MAP_FAILED) return false;
  bytes = dwarf::Bytes{static_cast<const std::uint8_t*>(open_view), open_size};
  return true;
}

void Fill(SourceRow& out, const dwarf::TableRow& row, std::uintptr_t base, std::uint64_t link_base) {
  if (!row.found) return;
  out.start = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(row.start - link_base) + base);
  out.source.assign(row.source());
  out.line = row.line;
}

// The lookup in the file at `path` whose first byte is mapped at `base`.
bool ReadLineInfo(const char* path, std::uintptr_t base, const void* address, LineInfo& info) {
  info = LineInfo{};
  CloseLineTable();
  if (path == nullptr || *path == '\0') return false;
  dwarf::Bytes file;
  dwarf::DebugSections sections;
  dwarf::TablePosition position;
  bool usable = MapFile(path, file) && dwarf::FindDebugSections(file, sections);
  if (usable) {
    const std::uint64_t pc = reinterpret_cast<std::uintptr_t>(address) - base + sections.link_base;
    usable = dwarf::ReadTablePosition(sections, pc, position);
  }
  if (usable) {
    info.routine.assign(position.routine);
    Fill(info.row, position.row, base, sections.link_base);
    Fill(info.previous, position.previous, base, sections.link_base);
  }
  CloseLineTable();
  return usable;
}

}  // namespace

void CloseLineTable() {
  if (open_view != MAP_FAILED) munmap(open_view, open_size);
  open_view = MAP_FAILED;
  open_size = 0;
  if (open_fd >= 0) close(open_fd);
  open_fd = -1;
}

bool GetLineInfo(const void* address, LineInfo& info) {
  info = LineInfo{};
  if (table_unusable) return false;
  LoadedModule module{};
  if (!FindLoadedModule(address, module)) return false;
  if (!ReadLineInfo(module.path, module.base, address, info)) {
    table_unusable = true;
    return false;
  }
  return true;
}

}  // namespace platform
