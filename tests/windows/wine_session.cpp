#include "tests/windows/wine_session.h"

#include <sys/stat.h>

#include <cstdlib>

namespace wine_test {

namespace {

bool Exists(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0;
}

bool started = false;

}  // namespace

bool CanRun(std::string& why) {
  if (*WINE == '\0') {
    why = "wine64 is not installed";
    return false;
  }
  if (!Exists(WINDOWS_CERCHIO)) {
    why = std::string(WINDOWS_CERCHIO) + " is not built (make build-windows)";
    return false;
  }
  return true;
}

void WineSession::SetUp() {
  std::string why;
  if (!CanRun(why)) GTEST_SKIP() << "not run: " << why;
  started = std::system(WINE_SESSION " start " WINE_DIR) == 0;
  ASSERT_TRUE(started) << "the Wine session did not start";
}

void WineSession::TearDown() {
  if (started) std::system(WINE_SESSION " stop " WINE_DIR);
  started = false;
}

}  // namespace wine_test

// Registered by every test program that links this file.
static testing::Environment* const kWineSession = testing::AddGlobalTestEnvironment(new wine_test::WineSession);
