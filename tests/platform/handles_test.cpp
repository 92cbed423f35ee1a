// The Linux handle calls: device test, reads, writes, and errno seen as Windows'
// error numbers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/handles.h"
#include "platform/process.h"
#include "tests/support/handles.h"

namespace {

using support::Fd;

int ClosedDescriptor() {
  const int fd = dup(0);
  close(fd);
  return fd;
}

// Interrupts blocking calls of this thread every millisecond, without automatic restart, so
// they come back early with EINTR or with part of the bytes. Threads started while it exists
// are spared.
class InterruptingTimer {
 public:
  InterruptingTimer() {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigaction(SIGALRM, &action, &saved_);
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    const itimerval every_ms{{0, 1000}, {0, 1000}};
    setitimer(ITIMER_REAL, &every_ms, nullptr);
  }
  // Lets the signal reach the calling thread from now on; call after starting helper threads.
  void Arm() {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
  }
  ~InterruptingTimer() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &saved_, nullptr);
  }

 private:
  struct sigaction saved_ {};
};

TEST(PlatformHandles, StandardHandlesAreTheFirstThreeDescriptors) {
  EXPECT_EQ(platform::GetStdHandle(platform::STD_INPUT_HANDLE), 0);
  EXPECT_EQ(platform::GetStdHandle(platform::STD_OUTPUT_HANDLE), 1);
  EXPECT_EQ(platform::GetStdHandle(platform::STD_ERROR_HANDLE), 2);
  // Any other number names no handle.
  platform::SetLastError(0);
  EXPECT_EQ(platform::GetStdHandle(-13), -1);
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_PARAMETER);
}

TEST(PlatformHandles, CloseReleasesTheDescriptorAndRefusesOneNotOpen) {
  const int fd = dup(1);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(platform::CloseHandle(fd));
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  platform::SetLastError(0);
  EXPECT_FALSE(platform::CloseHandle(ClosedDescriptor()));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_HANDLE);
}

TEST(PlatformHandles, FileTypes) {
  Fd null_device(open("/dev/null", O_RDWR));
  Fd full_device(open("/dev/full", O_WRONLY));
  auto file = support::TempFile();
  support::Pipe p = support::MakePipe();
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  Fd socket_a(sockets[0]), socket_b(sockets[1]);

  EXPECT_EQ(platform::GetFileType(null_device.get()), platform::FILE_TYPE_CHAR);
  EXPECT_EQ(platform::GetFileType(full_device.get()), platform::FILE_TYPE_CHAR);
  EXPECT_EQ(platform::GetFileType(file.get()), platform::FILE_TYPE_DISK);
  EXPECT_EQ(platform::GetFileType(p.read.get()), platform::FILE_TYPE_PIPE);
  EXPECT_EQ(platform::GetFileType(socket_a.get()), platform::FILE_TYPE_PIPE);
  EXPECT_EQ(platform::GetFileType(ClosedDescriptor()), platform::FILE_TYPE_UNKNOWN);
  // What is none of these is no character device either: a directory as standard output must not
  // be written statement by statement as a console is.
  Fd directory(open("/tmp", O_RDONLY | O_DIRECTORY));
  EXPECT_NE(platform::GetFileType(directory.get()), platform::FILE_TYPE_CHAR);
}

TEST(PlatformHandles, ReadTakesWhatIsThereUpToTheSizeAndZeroAtTheEnd) {
  auto input = support::PipeHolding("abc");
  char buffer[8] = {};
  std::uint32_t got = 99;
  ASSERT_TRUE(platform::ReadFile(input.get(), buffer, 2, got));
  EXPECT_EQ(std::string(buffer, got), "ab");
  ASSERT_TRUE(platform::ReadFile(input.get(), buffer, 8, got));
  EXPECT_EQ(std::string(buffer, got), "c");
  ASSERT_TRUE(platform::ReadFile(input.get(), buffer, 8, got));
  EXPECT_EQ(got, 0u);
}

// Far more than a pipe holds, with the writer interrupted all along: the kernel takes the bytes
// in pieces and the layer keeps going until all are out.
TEST(PlatformHandles, WriteDeliversEveryByteThroughInterruptions) {
  support::Pipe p = support::MakePipe();
  std::string text(8 << 20, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + i / 251);
  std::string received;
  InterruptingTimer timer;
  std::thread reader([&] {
    char chunk[4096];
    ssize_t n;
    while ((n = read(p.read.get(), chunk, sizeof chunk)) > 0) received.append(chunk, static_cast<std::size_t>(n));
  });
  timer.Arm();
  std::uint32_t written = 0;
  EXPECT_TRUE(platform::WriteFile(p.write.get(), text.data(), static_cast<std::uint32_t>(text.size()), written));
  EXPECT_EQ(written, text.size());
  p.write.reset();
  reader.join();
  EXPECT_TRUE(received == text);
}

TEST(PlatformHandles, ReadWaitsThroughInterruptions) {
  support::Pipe p = support::MakePipe();
  InterruptingTimer timer;
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(write(p.write.get(), "x", 1), 1);
  });
  timer.Arm();
  char buffer[8];
  std::uint32_t got = 0;
  EXPECT_TRUE(platform::ReadFile(p.read.get(), buffer, sizeof buffer, got));
  EXPECT_EQ(std::string(buffer, got), "x");
  writer.join();
}

struct ErrorCase {
  const char* what;
  int fd;
  bool reading;
  std::uint32_t buffer_size;
  std::uint32_t expected;
};

TEST(PlatformHandles, FailuresCarryTheConsolePlatformsNumbers) {
  platform::PrepareProcess();  // a pipe without reader must fail, not end the test
  support::Pipe no_reader = support::MakePipe();
  no_reader.read.reset();
  support::Pipe pipe = support::MakePipe();
  Fd full_device(open("/dev/full", O_WRONLY));
  Fd directory(open("/tmp", O_RDONLY | O_DIRECTORY));
  Fd counter(eventfd(0, EFD_NONBLOCK));
  // A terminal whose other side has gone answers reads with EIO.
  Fd master(posix_openpt(O_RDWR | O_NOCTTY));
  ASSERT_EQ(grantpt(master.get()), 0);
  ASSERT_EQ(unlockpt(master.get()), 0);
  close(open(ptsname(master.get()), O_RDWR | O_NOCTTY));

  const ErrorCase cases[] = {
      {"pipe without reader", no_reader.write.get(), false, 4, platform::ERROR_NO_DATA},
      {"full device", full_device.get(), false, 4, platform::ERROR_DISK_FULL},
      {"directory", directory.get(), true, 4, platform::ERROR_ACCESS_DENIED},
      {"closed descriptor, read", ClosedDescriptor(), true, 4, platform::ERROR_INVALID_HANDLE},
      {"closed descriptor, write", ClosedDescriptor(), false, 4, platform::ERROR_INVALID_HANDLE},
      {"write to a read end", pipe.read.get(), false, 4, platform::ERROR_INVALID_HANDLE},
      {"counter read into 4 bytes", counter.get(), true, 4, platform::ERROR_INVALID_PARAMETER},
      {"terminal whose other side closed", master.get(), true, 4, platform::ERROR_READ_FAULT},
  };
  for (const auto& c : cases) {
    char buffer[4] = {'a', 'b', 'c', 'd'};
    std::uint32_t count = 99;
    platform::SetLastError(0);
    const bool ok = c.reading ? platform::ReadFile(c.fd, buffer, c.buffer_size, count)
                              : platform::WriteFile(c.fd, buffer, c.buffer_size, count);
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(count, 0u) << c.what;
    EXPECT_EQ(platform::GetLastError(), c.expected) << c.what;
  }
  // Any other errno, such as EFAULT for a buffer outside the process, is a general failure.
  support::Pipe with_bytes = support::MakePipe();
  ASSERT_EQ(write(with_bytes.write.get(), "abcd", 4), 4);
  std::uint32_t count = 99;
  EXPECT_FALSE(platform::ReadFile(with_bytes.read.get(), reinterpret_cast<char*>(8), 4, count));
  EXPECT_EQ(platform::GetLastError(), platform::ERROR_GEN_FAILURE);
}

// A typed line reaches the program the way a console hands it over: ending in CR LF, also when the
// terminal ends it with LF alone, and never longer than the buffer asked for.
TEST(PlatformHandles, TerminalLinesEndInCrLf) {
  Fd master(posix_openpt(O_RDWR | O_NOCTTY));
  ASSERT_EQ(grantpt(master.get()), 0);
  ASSERT_EQ(unlockpt(master.get()), 0);
  Fd terminal(open(ptsname(master.get()), O_RDWR | O_NOCTTY));
  ASSERT_GE(terminal.get(), 0);
  // Line mode as a shell leaves it, but a typed CR stays a CR so that a CR LF can be typed.
  termios mode{};
  ASSERT_EQ(tcgetattr(terminal.get(), &mode), 0);
  mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ASSERT_EQ(tcsetattr(terminal.get(), TCSANOW, &mode), 0);

  struct LineCase {
    const char* typed;
    std::uint32_t buffer_size;
    std::string delivered;
  };
  const LineCase cases[] = {
      {"5\n", 256, "5\r\n"},
      {"\n", 256, "\r\n"},
      {"n\r\n", 256, "n\r\n"},  // already a console's line end: nothing added
      {"abc\n", 4, "abc\n"},    // a line that fills the buffer keeps its LF: no room for the CR
      {"abcd\n", 4, "abcd"},     // a longer line: the rest stays for the next read
  };
  for (const auto& c : cases) {
    ASSERT_EQ(write(master.get(), c.typed, strlen(c.typed)), static_cast<ssize_t>(strlen(c.typed)));
    char buffer[256];
    std::uint32_t count = 0;
    ASSERT_TRUE(platform::ReadFile(terminal.get(), buffer, c.buffer_size, count)) << c.typed;
    EXPECT_EQ(std::string(buffer, count), c.delivered) << c.typed;
    tcflush(terminal.get(), TCIFLUSH);
  }
}

TEST(PlatformProcess, ExitEndsWithTheGivenStatus) {
  EXPECT_EXIT(platform::ExitProcess(106), ::testing::ExitedWithCode(106), "");
  EXPECT_EXIT(platform::ExitProcess(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
