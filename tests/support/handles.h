// The kinds of standard handle a test gives a child (child_process.h): a pipe, a temporary file,
// a named file or device, a pseudo-terminal. Each is made here once, owned by an Fd; the suites
// choose which kind goes where.
#pragma once

#include <sys/ioctl.h>
#include <termios.h>

#include <string>
#include <string_view>

namespace support {

// Throws, naming `what` and errno's text: a failure of the test's own set-up, not of the program.
[[noreturn]] void Fail(const char* what);

// One open descriptor, closed with its owner.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Fd() { reset(); }

  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// Both ends close on exec: the child gets only what it is given as a standard handle.
struct Pipe {
  Fd read;
  Fd write;
};
Pipe MakePipe();

// The read end of a pipe that holds `bytes` and whose writer has closed: the input ends after
// them. The bytes must fit in the pipe.
Fd PipeHolding(std::string_view bytes);

// A regular file of its own, already unlinked, holding `bytes` and positioned at its start.
Fd TempFile(std::string_view bytes = {});

// A file or device by its name, opened with `flags` (close on exec added).
Fd OpenNamed(const char* path, int flags);

// All the bytes of a regular file, from its start.
std::string ReadFile(int fd);

// A pseudo-terminal in `settings` and of `size` (null: the system's defaults). The master side,
// which stays with the test, closes on exec; the slave side becomes the child's handle.
struct Terminal {
  Fd master;
  Fd slave;
};
Terminal OpenTerminal(const termios* settings = nullptr, const winsize* size = nullptr);

}  // namespace support
