// One run of the dialogue as a table row: the bytes typed, every accepted form of the output and
// the exit status. GoogleTest names a failing row by its name.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace support {

struct DialogueCase {
  const char* name;
  std::string input;
  std::vector<std::string> out;
  int status;
};

inline void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

}  // namespace support
