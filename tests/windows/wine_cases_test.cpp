// The Windows program under Wine through the redirections a user makes: the overflow points,
// the character devices, a pipe without a reader, the report's addresses and the copy without
// debug information. Differences of Wine from Windows are stated in the output as such.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogue_text.h"
#include "overflow_points.h"
#include "run_cerchio.h"
#include "tests/support/child_process.h"
#include "tests/support/handles.h"
#include "tests/support/not_run.h"
#include "tests/support/report_addresses.h"
#include "tests/support/x87_traps.h"

namespace {

using namespace e2e;

// A run with standard input a file: a temporary one holding `input`, or `in_path`; and standard
// output a file: `out_path`, or a temporary one whose bytes come back, addresses unmasked.
struct FileRun {
  int status = -1;
  std::string out;
};

FileRun RunWithFiles(const std::string& program, const std::string& input, const char* out_path = nullptr,
                     const char* in_path = nullptr) {
  const support::Fd in = in_path != nullptr ? support::OpenNamed(in_path, O_RDONLY) : support::TempFile(input);
  const support::Fd out = out_path != nullptr ? support::OpenNamed(out_path, O_WRONLY) : support::TempFile();
  const support::Fd null = support::OpenNamed("/dev/null", O_WRONLY);
  FileRun run;
  const pid_t pid = child_process::Start(child_process::CommandFor(program), {in.get(), out.get(), null.get()});
  const child_process::Ending ending =
      child_process::Reap(pid, child_process::Clock::now() + child_process::kHangGuard);
  if (ending.exited) run.status = ending.status;
  if (out_path == nullptr) run.out = support::ReadFile(out.get());
  return run;
}

// The Windows program, as the command line names it.
std::string Program() { return child_process::Argument("program"); }

const std::string kFive = pass("78.540", "31.416");

// The overflow points of the Linux program's table, through a pipe.
TEST(Wine, OverflowPointsEndWith205WhereTheStatementsStand) {
  if (!x87_traps::DeferredAsTheProcessorDoes()) CERCHIO_NOT_RUN(x87_traps::kOnlyAtFwait, not_run::Cause::kBeyondThisMachine);
  for (const Overflow& c : kOverflows) {
    const RunResult r = run_cerchio(In::Pipe, Out::Pipe, std::string(c.radius) + "\r\nn\r\n\r\n");
    EXPECT_TRUE(SameBytes(r.out, ExpectedFor(c.point).pipe)) << c.radius;
    EXPECT_TRUE(r.exited && r.status == 205) << c.radius << ": " << describe(r);
  }
  const RunResult largest = run_cerchio(In::Pipe, Out::Pipe, "7.564545572282617e153\r\nn\r\n\r\n");
  EXPECT_TRUE(SameBytes(largest.out, exactly(pass(" 1.79769313486232E+308", " 4.75294415952565E+154") + kQuestion +
                                             kClosing)));
  EXPECT_TRUE(largest.exited && largest.status == 0) << describe(largest);
}

TEST(Wine, TheNullDeviceIsACharacterDevice) {
  // Output to /dev/null is a console to the program: every statement is handed over, and
  // every write succeeds.
  EXPECT_EQ(RunWithFiles(Program(), "5\r\nn\r\n\r\n", "/dev/null").status, 0);
  EXPECT_EQ(RunWithFiles(Program(), "abc\r\n", "/dev/null").status, 106);
  // Input from /dev/null ends at once: the radius read finds no number.
  const FileRun from_null = RunWithFiles(Program(), "", nullptr, "/dev/null");
  EXPECT_EQ(from_null.status, 106);
  EXPECT_TRUE(SameBytes(mask_addresses(from_null.out), ends_in_report(kPrompt, 106, kLineReadRadius)));
}

TEST(Wine, AFullDeviceRefusesTheFirstStatement) {
  for (const char* input : {"5\r\nn\r\n\r\n", "abc\r\n"}) {
    const RunResult r = run_cerchio(In::Pipe, Out::DevFull, input);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.exited && r.status == 101) << describe(r);
  }
}

TEST(Wine, APipeWithoutReaderEndsWith101) {
  std::cout << "stated exception (Wine): a write to a pipe without reader fails with error 233 where Windows "
               "gives 232; both become run-time error 101\n";
  const RunResult normal = run_cerchio(In::Pipe, Out::PipeNoReader, "5\r\ns\r\n5\r\ns\r\n5\r\nn\r\n\r\n");
  EXPECT_TRUE(normal.exited && normal.status == 101) << describe(normal);
  // The report of a bad radius is lost with the pipe; the run keeps its first error's number.
  const RunResult bad = run_cerchio(In::Pipe, Out::PipeNoReader, "abc\r\n");
  EXPECT_TRUE(bad.exited && bad.status == 106) << describe(bad);
}

TEST(Wine, AClosedPipeIsEndOfInput) {
  std::cout << "stated exception (Wine): a pipe whose writer has gone gives a read of 0 bytes where Windows fails "
               "the read with error 109; both are end of input\n";
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, "5\r\n");
  EXPECT_TRUE(SameBytes(r.out, exactly(kFive + kQuestion + kClosing)));
  EXPECT_TRUE(r.exited && r.status == 0) << describe(r);
}

TEST(Wine, ReportAddressesAreTheAbsoluteCodeAddresses) {
  const FileRun run = RunWithFiles(Program(), "abc\r\n");
  ASSERT_EQ(run.status, 106);
  const auto addresses = support::ReportAddresses(run.out);
  ASSERT_EQ(addresses.size(), 3u) << run.out;
  EXPECT_EQ(addresses[0], addresses[1]);
  for (unsigned long a : addresses) EXPECT_TRUE(a >= 0x00401000 && a < 0x00500000) << std::hex << a;
  // The tool that reads the same table puts the address one byte back on the radius statement.
  char command[512];
  std::snprintf(command, sizeof command, "%s -e '%s' 0x%lx", MINGW_ADDR2LINE, Program().c_str(), addresses[0] - 1);
  FILE* pipe = popen(command, "r");
  ASSERT_NE(pipe, nullptr);
  char line[512] = {};
  ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
  pclose(pipe);
  EXPECT_NE(std::string(line).find("/app/cerchio.cpp:12"), std::string::npos) << line;
  // The same build prints the same digits on every run.
  EXPECT_EQ(RunWithFiles(Program(), "abc\r\n").out, run.out);
}

TEST(Wine, ACopyWithoutDebugInformationGivesPlainLines) {
  const std::string stripped = std::string(WINE_DIR) + "/cerchio-stripped.exe";
  const std::string strip = std::string(MINGW_OBJCOPY) + " --strip-debug '" + Program() + "' '" + stripped + "'";
  ASSERT_EQ(std::system(strip.c_str()), 0);
  const FileRun run = RunWithFiles(stripped, "abc\r\n");
  EXPECT_EQ(run.status, 106);
  EXPECT_EQ(mask_addresses(run.out), kPrompt + report(106, kAddressLine, 1));
}

}  // namespace
