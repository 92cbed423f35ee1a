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
  if (WINDOWS_BITS == 32) {
    if (std::system(CAN_RUN_32_BIT) != 0) {
      why = "this kernel cannot run 32-bit code";
      return false;
    }
    // Wine's 32-bit loader comes with wine32, which needs the i386 architecture: on these
    // machines adding it breaks every wine call, so it is never installed here.
    if (!Exists("/usr/lib/wine/wine")) {
      why = "Wine here cannot start 32-bit programs (wine32 is not installed)";
      return false;
    }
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
