/*
 * Each maker hands a new descriptor to an Fd before the next step that can fail, so when Fail
 * throws, unwinding closes what was already opened. Contents go in through
 * child_process::WriteAll, and ReadFile takes them back out of a regular file.
 */
#include "tests/support/handles.h"

#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tests/support/child_process.h"

namespace support {

void Fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

void Fd::reset(int fd) {
  // Moving an Fd onto itself closes nothing: release() has already set fd_ to -1.
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

Pipe MakePipe() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) Fail("pipe2");
  return Pipe{Fd(ends[0]), Fd(ends[1])};
}

Fd PipeHolding(std::string_view bytes) {
  Pipe pipe = MakePipe();
  if (!child_process::WriteAll(pipe.write.get(), bytes)) Fail("write to a pipe");
  // The write end closes with the local `pipe`, which gives the reader its end of input.
  return std::move(pipe.read);
}

Fd TempFile(std::string_view bytes) {
  char name[] = "/tmp/cerchio-test-XXXXXX";
  Fd file(mkostemp(name, O_CLOEXEC));
  if (file.get() < 0) Fail("mkostemp");
  unlink(name);
  if (!bytes.empty() && !child_process::WriteAll(file.get(), bytes)) Fail("write to a temporary file");
  // Writing left the offset at the end, where a child inheriting the descriptor would read
  // nothing.
  if (lseek(file.get(), 0, SEEK_SET) < 0) Fail("lseek");
  return file;
}

Fd OpenNamed(const char* path, int flags) {
  Fd file(open(path, flags | O_CLOEXEC));
  if (file.get() < 0) Fail(path);
  return file;
}

std::string ReadFile(int fd) {
  std::string text;
  char chunk[4096];
  for (;;) {
    // pread leaves the file offset alone, which a child holding the same open file shares.
    const ssize_t n = pread(fd, chunk, sizeof chunk, static_cast<off_t>(text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  return text;
}

Terminal OpenTerminal(const termios* settings, const winsize* size) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, settings, size) != 0) Fail("openpty");
  Terminal terminal{Fd(master), Fd(slave)};
  fcntl(master, F_SETFD, FD_CLOEXEC);
  return terminal;
}

}  // namespace support
