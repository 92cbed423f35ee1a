// One Wine session for a whole test program: started before the first case, ended after the
// last, so that each run of a Windows program pays only its own start-up.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace wine_test {

class WineSession : public testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};

// Whether the x86-64 Windows program was built and Wine can run it; `why` says what is missing.
bool CanRun(std::string& why);

}  // namespace wine_test
