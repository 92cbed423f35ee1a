// The floor under the calculator's time: only the system calls a run of the calculator makes on
// its data. It reads standard input in 256-byte pieces to its end and writes the bytes of a
// calculator's output (the file named by its argument, mapped once) in 256-byte pieces, the two
// interleaved in the proportion of their sizes, as the calculator's buffers fill and empty.
// Standard input must be a regular file, whose size sets that proportion.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace {

constexpr std::size_t kPiece = 256;

bool WriteAll(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t done = write(1, bytes, size);
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: syscalls_only OUTPUT-FILE < INPUT-FILE\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat info {};
  struct stat input {};
  if (fd < 0 || fstat(fd, &info) != 0 || fstat(0, &input) != 0) return 2;
  const auto out_size = static_cast<std::size_t>(info.st_size);
  const auto in_size = static_cast<std::size_t>(input.st_size);
  void* mapped = mmap(nullptr, out_size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) return 2;
  const char* out = static_cast<const char*>(mapped);

  char buffer[kPiece];
  std::size_t read_total = 0;
  std::size_t written = 0;
  bool input_open = true;
  while (input_open || written < out_size) {
    if (input_open) {
      const ssize_t got = read(0, buffer, kPiece);
      if (got <= 0) input_open = false;
      else read_total += static_cast<std::size_t>(got);
    }
    // Whole pieces of output, as far as the input read so far would have produced them.
    const std::size_t due = input_open && in_size > 0 ? out_size * read_total / in_size : out_size;
    while (written + kPiece <= out_size && written + kPiece <= due) {
      if (!WriteAll(out + written, kPiece)) return 101;
      written += kPiece;
    }
    if (!input_open && written < out_size) {
      if (!WriteAll(out + written, out_size - written)) return 101;
      written = out_size;
    }
  }
  return 0;
}
