// Source positions from the program's own file, read with the DWARF reader as on every other
// system. The file is mapped read-only for the length of one lookup and unmapped again: a file
// descriptor and a mapping, both from system calls, nothing from the heap and no library loaded.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/mapped_file.h"

namespace platform {
namespace {

// What a lookup holds open; a fault that cuts it short leaves it for UnmapFile.
int open_fd = -1;
void* open_view = MAP_FAILED;
std::size_t open_size = 0;

}  // namespace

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

void UnmapFile() {
  if (open_view != MAP_FAILED) munmap(open_view, open_size);
  open_view = MAP_FAILED;
  open_size = 0;
  if (open_fd >= 0) close(open_fd);
  open_fd = -1;
}

}  // namespace platform
