// Runs several programs on the same input file, many times, in rotating order so that each round
// sees the same machine load; prints each one's median wall time and peak resident memory and
// its time relative to the first program, both as a ratio of medians and as the median of the
// ratios paired round by round.
//
//   run_timed ROUNDS INPUT OUTDIR -- LABEL PROGRAM [ARGS...] -- LABEL PROGRAM [ARGS...] ...
//
// Each program reads INPUT on standard input and writes to OUTDIR/LABEL.out; a nonzero exit
// status stops everything.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Command {
  std::string label;
  std::vector<char*> argv;
  std::vector<double> seconds;
  std::vector<long> rss_kib;
};

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool RunOnce(Command& command, const char* input, const std::string& output) {
  const double start = Now();
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(input, O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(127);
    close(in);
    close(out);
    execv(command.argv[0], command.argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return false;
  const double elapsed = Now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "run_timed: %s ended with status %d\n", command.label.c_str(), status);
    return false;
  }
  command.seconds.push_back(elapsed);
  command.rss_kib.push_back(usage.ru_maxrss);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::string(argv[4]) != "--") {
    std::fprintf(stderr, "usage: run_timed ROUNDS INPUT OUTDIR -- LABEL PROGRAM [ARGS...] [-- ...]\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const char* input = argv[2];
  const std::string outdir = argv[3];
  std::vector<Command> commands;
  for (int i = 5; i < argc; ++i) {
    if (std::string(argv[i]) == "--") continue;
    if (std::string(argv[i - 1]) == "--") {
      commands.push_back({argv[i], {}, {}, {}});
      continue;
    }
    commands.back().argv.push_back(argv[i]);
  }
  for (Command& command : commands) {
    if (command.argv.empty()) {
      std::fprintf(stderr, "run_timed: %s has no program\n", command.label.c_str());
      return 2;
    }
    command.argv.push_back(nullptr);
  }

  const std::size_t n = commands.size();
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < n; ++k) {
      Command& command = commands[(k + static_cast<std::size_t>(round)) % n];
      if (!RunOnce(command, input, outdir + "/" + command.label + ".out")) return 1;
    }
  }

  const double base = Median(commands[0].seconds);
  std::printf("%-12s %12s %12s %12s %14s %14s\n", "program", "median ms", "min ms", "peak RSS KiB",
              "ratio medians", "median paired");
  for (Command& command : commands) {
    std::vector<double> paired;
    for (int round = 0; round < rounds; ++round) {
      paired.push_back(command.seconds[static_cast<std::size_t>(round)] /
                       commands[0].seconds[static_cast<std::size_t>(round)]);
    }
    const double median = Median(command.seconds);
    const long rss = *std::max_element(command.rss_kib.begin(), command.rss_kib.end());
    std::printf("%-12s %12.3f %12.3f %12ld %14.3f %14.3f\n", command.label.c_str(), median * 1e3,
                *std::min_element(command.seconds.begin(), command.seconds.end()) * 1e3, rss,
                median / base, Median(paired));
  }
  return 0;
}
