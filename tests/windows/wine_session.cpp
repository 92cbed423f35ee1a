// The main of every test program of the Windows build. The Windows program it runs is named as
// for the harness's other programs (--program), with the session's runner as the launcher. Its
// cases run in one Wine session, started before the first case and ended after the last, so that
// each run of a Windows program pays only its own start-up. Where Wine or the program is missing,
// or this machine cannot run it, no case runs and the whole program ends as not run, with the
// reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/not_run.h"

namespace {

#define WINE_SESSION_OF_SUITE(action) WINE_SESSION " " action " " WINE_BITS

class WineSession : public testing::Environment {
 public:
  void SetUp() override {
    started_ = std::system(WINE_SESSION_OF_SUITE("start") " '" WINE_DIR "'") == 0;
    ASSERT_TRUE(started_) << "the Wine session did not start";
  }
  void TearDown() override {
    if (started_ && std::system(WINE_SESSION_OF_SUITE("stop") " '" WINE_DIR "'") != 0) {
      ADD_FAILURE() << "the Wine session did not stop";
    }
    started_ = false;
  }

 private:
  bool started_ = false;
};

// Whether the session can run here: empty, or why not and whether it is a missing package or
// something beyond this machine.
std::string WhyNot(not_run::Cause& cause) {
  FILE* check = popen(WINE_SESSION_OF_SUITE("check"), "r");
  if (check == nullptr) {
    cause = not_run::Cause::kMissing;
    return "the Wine session check could not start";
  }
  std::string why;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, check) != nullptr) why += buffer;
  const int status = pclose(check);
  if (!why.empty() && why.back() == '\n') why.pop_back();
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    const std::string program = child_process::Argument("program");
    struct stat st {};
    if (stat(program.c_str(), &st) == 0) return "";
    cause = not_run::Cause::kMissing;
    return program + " is not built (make build-windows)";
  }
  cause = WIFEXITED(status) && WEXITSTATUS(status) == 2 ? not_run::Cause::kBeyondThisMachine
                                                        : not_run::Cause::kMissing;
  return why.empty() ? "the Wine session check failed" : why;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!child_process::TakeArguments(argc, argv)) return 2;
  if (child_process::Argument("program").empty() || child_process::Argument("launcher").empty()) {
    std::fprintf(stderr, "%s: give --program=PATH (the Windows program) and --launcher=PATH (the session's runner)\n",
                 argv[0]);
    return 2;
  }
  not_run::Cause cause{};
  const std::string why = WhyNot(cause);
  if (!why.empty()) return not_run::Exit(why, cause);
  testing::AddGlobalTestEnvironment(new WineSession);
  return RUN_ALL_TESTS();
}
