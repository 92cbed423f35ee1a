// The lines of the dialogue's statements that reports name, found in the dialogue's source when
// the tests run: each by the statement it holds. The expected reports follow the source, and one
// test (statement_lines_test.cpp) holds the source to the lines the reports must show.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>

namespace e2e {

struct StatementLines {
  int read_radius = 0;  // reads the radius; a bad radius, an overflowing radius
  int write_area = 0;   // prints the area; an overflowing area
  int read_answer = 0;  // reads the answer to the question
  int final_wait = 0;   // the final wait for a line
};

// The first line of the dialogue's source that holds `statement`, or whose text without its
// indentation is `statement` when `whole` is set; 0 when none does.
inline int LineHolding(std::string_view statement, bool whole) {
  std::ifstream source(CERCHIO_DIALOGUE_SOURCE);
  std::string line;
  for (int number = 1; std::getline(source, line); ++number) {
    const std::string_view text = std::string_view(line).substr(std::min(line.find_first_not_of(' '), line.size()));
    if (whole ? text == statement : text.find(statement) != std::string_view::npos) return number;
  }
  return 0;
}

inline const StatementLines& dialogue_lines() {
  static const StatementLines lines{
      LineHolding("ReadReal(Input)", false),
      LineHolding("Load(AREA))", false),
      LineHolding("ReadChar(Input)", false),
      LineHolding("ReadlnEnd(Input); IOCheck();", true),
  };
  return lines;
}

}  // namespace e2e
