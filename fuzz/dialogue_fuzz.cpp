// The whole dialogue over arbitrary standard input, as a separate process on pipes: it must end by
// itself, never by a signal, never write to standard error, and end either with status 0 and no
// report or with a report whose number is the status. Through pipes the only run-time errors the
// dialogue can meet are a bad radius and an overflow. How fast it runs is for bench/whole-run.
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "check.h"
#include "tests/support/child_process.h"

namespace {

struct Outcome {
  std::string out, err;
  child_process::Ending ending;
};

Outcome RunDialogue(const std::string& input) {
  int in[2], out[2], err[2];
  FUZZ_CHECK(pipe(in) == 0 && pipe(out) == 0 && pipe(err) == 0, "pipe");
  const auto deadline = child_process::Clock::now() + child_process::kHangGuard;
  const pid_t pid = child_process::Start({CERCHIO_BINARY}, {in[0], out[1], err[1]});
  close(in[0]), close(out[1]), close(err[1]);
  Outcome o;
  // The program may stop reading before the input ends; what it leaves is of no concern. It
  // writes nothing to standard error unless it fails, so that pipe is read once output has ended.
  child_process::Exchange(in[1], input, out[0], o.out, deadline);
  child_process::Drain(err[0], o.err, deadline);
  o.ending = child_process::Reap(pid, deadline);
  close(out[0]), close(err[0]);
  return o;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A vanished reader must be a failed write here too, not the end of the fuzzer.
  signal(SIGPIPE, SIG_IGN);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const Outcome o = RunDialogue(input);

  FUZZ_CHECK(!o.ending.timed_out, "still running after the hang guard");
  FUZZ_CHECK(o.ending.exited, "ended by signal %d", o.ending.signal);
  FUZZ_CHECK(o.err.empty(), "standard error: %s", o.err.c_str());

  const int status = o.ending.status;
  const std::size_t report = o.out.find("Runtime error ");
  if (status == 0) {
    FUZZ_CHECK(report == std::string::npos, "status 0 with a report:\n%s", o.out.c_str());
  } else {
    FUZZ_CHECK(status == 106 || status == 205, "status %d", status);
    FUZZ_CHECK(report != std::string::npos && o.out.find("Runtime error ", report + 1) == std::string::npos,
               "status %d needs exactly one report:\n%s", status, o.out.c_str());
    const std::string head = "Runtime error " + std::to_string(status) + " at $";
    FUZZ_CHECK(o.out.compare(report, head.size(), head) == 0, "status %d, report:\n%s", status,
               o.out.c_str() + report);
    FUZZ_CHECK(EndsWith(o.out, "\r\n\r\n"), "the report does not end in its empty line:\n%s", o.out.c_str() + report);
  }
  return 0;
}
