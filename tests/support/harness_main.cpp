// The main of the test programs that run a program of their own: GoogleTest's arguments first,
// then the harness's, which name the program under test (tests/support/child_process.h).
#include <gtest/gtest.h>

#include "tests/support/child_process.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!child_process::TakeArguments(argc, argv)) return 2;
  return RUN_ALL_TESTS();
}
