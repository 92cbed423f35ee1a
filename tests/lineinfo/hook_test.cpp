// The formatter as the report meets it, in a program of its own: once with its debug
// information, once with the debug information stripped.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/address_mask.h"

extern char** environ;

namespace {

std::string RunProbe(const char* path) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
#ifdef CERCHIO_EMULATOR
  // A probe built for another processor runs under the emulator.
  const char* program = CERCHIO_EMULATOR;
  char* argv[] = {const_cast<char*>(program), const_cast<char*>("-L"), const_cast<char*>(CERCHIO_EMULATOR_ROOT),
                  const_cast<char*>(path), nullptr};
#else
  const char* program = path;
  char* argv[] = {const_cast<char*>(path), nullptr};
#endif
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  if (spawned != 0) return "spawn failed";
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "exit status " + std::to_string(status);
  return out;
}

// The probe's file has a name of its own: what makes its routine described is the mark of the
// dialogue's code, and its file is shown by its bare name.
TEST(LineInfoHook, NamesTheDialoguesCodeAloneAndKeepsItselfInstalled) {
  const std::string out = RunProbe(LINEINFO_PROBE);
  EXPECT_EQ(e2e::mask_addresses(out),
            "  $XXXXXXXX  Dialogue,  line 16 of line_info_probe.cpp\n"
            "  $XXXXXXXX  Dialogue,  line 16 of line_info_probe.cpp\n"
            "  $XXXXXXXX\n"
            "line info\n");
}

TEST(LineInfoHook, FallsBackToPlainLinesForGoodWhenTheTableIsMissing) {
  const std::string out = RunProbe(LINEINFO_STRIPPED_PROBE);
  EXPECT_EQ(e2e::mask_addresses(out), "  $XXXXXXXX\n  $XXXXXXXX\n  $XXXXXXXX\nplain\n");
}

}  // namespace
