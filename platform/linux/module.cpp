// The loaded files are recorded once, before main, from the loader's list of them: the program
// loads no library after its start, so the record stays whole, and a lookup at a fault reads it
// without the loader's lock.
#include "platform/module.h"

#include <link.h>
#include <unistd.h>

#include <cstddef>

namespace platform {
namespace {

struct Recorded {
  std::uintptr_t start;  // the first byte of the first loaded segment: where the file is mapped
  std::uintptr_t end;    // one past the last byte of the last loaded segment
  const char* name;      // the loader's name for a library; null for the program itself
};

// More files than a program of this kind loads (the C library, its loader, the system's own
// page of code, a few libraries of a test program); any beyond are not recorded and print as
// plain addresses.
constexpr std::size_t kMaxModules = 64;
Recorded modules[kMaxModules];
std::size_t module_count = 0;

int RecordOne(dl_phdr_info* info, std::size_t, void*) {
  if (module_count == kMaxModules) return 1;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  std::uintptr_t low = UINTPTR_MAX, high = 0;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t start = info->dlpi_addr + (segment.p_vaddr & ~(page - 1));
    const std::uintptr_t end = info->dlpi_addr + segment.p_vaddr + segment.p_memsz;
    if (start < low) low = start;
    if (end > high) high = end;
  }
  if (low >= high) return 0;
  // The loader names the program itself by an empty string.
  const bool is_program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
  modules[module_count++] = Recorded{low, high, is_program ? nullptr : info->dlpi_name};
  return 0;
}

[[gnu::constructor]] void RecordLoadedModules() { dl_iterate_phdr(RecordOne, nullptr); }

}  // namespace

bool FindLoadedModule(const void* address, LoadedModule& module) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  if (at == 0) return false;
  for (std::size_t i = 0; i < module_count; ++i) {
    if (at < modules[i].start || at >= modules[i].end) continue;
    module.base = modules[i].start;
    // The name the program was started by may be relative to a directory it has since left, or
    // empty: its file is read through the process's own link to it.
    module.path = modules[i].name == nullptr ? "/proc/self/exe" : modules[i].name;
    module.link_base = 0;
    return true;
  }
  return false;
}

}  // namespace platform
