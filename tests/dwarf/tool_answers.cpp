/*
 * Runs an address-to-line tool once for a whole batch of addresses and turns its text into chains
 * of frames keyed by address. AskTool reads an address line first, then pairs of lines, function
 * and position, until the next address line. Separately, PlainName starts from Demangled's result
 * and cuts it down from the right, then from the left, to compare with names in debugging tables.
 */
#include "tests/dwarf/tool_answers.h"

#include <cxxabi.h>

#include <cstdlib>
#include <sstream>

#include "tests/dwarf/probe_files.h"

namespace dwarf_test {

namespace {

bool IsAddressLine(const std::string& line) {
  // The length check demands at least one digit after the prefix, so a bare "0x" is not an
  // address.
  if (line.size() < 3 || line.compare(0, 2, "0x") != 0) return false;
  return line.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
}

// "path:42", "path:42 (discriminator 3)", "??:0", "path:?".
void ParsePosition(const std::string& text, ToolFrame& frame) {
  std::string position = text.substr(0, text.find(" ("));
  const auto colon = position.rfind(':');
  frame.file = position.substr(0, colon);
  const std::string number = colon == std::string::npos ? "" : position.substr(colon + 1);
  frame.line = number.empty() || number == "?" ? 0 : static_cast<std::uint32_t>(std::stoul(number));
}

}  // namespace

std::map<std::uint64_t, ToolAnswer> AskTool(const std::string& tool, const std::string& file,
                                            const std::vector<std::uint64_t>& addresses) {
  std::map<std::uint64_t, ToolAnswer> answers;
  std::ostringstream command;
  command << tool << " -a -i -f -e '" << file << "'";
  for (std::uint64_t address : addresses) command << " 0x" << std::hex << address;
  bool ok = false;
  const std::string output = RunCommand(command.str(), ok);
  if (!ok) return answers;
  std::istringstream lines(output);
  std::string line;
  ToolAnswer* current = nullptr;
  while (std::getline(lines, line)) {
    if (IsAddressLine(line)) {
      // Later insertions into a map do not move its elements, so this pointer stays valid.
      current = &answers[std::stoull(line, nullptr, 16)];
      // An address asked twice (where one stretch ends at the next one's start) is answered twice.
      current->frames.clear();
      continue;
    }
    std::string position;
    // A function before any address, or one without its position line, discards all the answers,
    // leaving the same empty map as a failed run.
    if (current == nullptr || !std::getline(lines, position)) return {};
    ToolFrame frame;
    frame.function = line;
    ParsePosition(position, frame);
    current->frames.push_back(frame);
  }
  return answers;
}

std::string Demangled(const std::string& symbol) {
  // A 32-bit Windows symbol carries one more leading underscore.
  const std::string mangled = symbol.rfind("__Z", 0) == 0 ? symbol.substr(1) : symbol;
  int status = 0;
  // With no buffer passed in, the result is allocated with malloc and must be released with free.
  char* text = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (text == nullptr) return symbol;
  std::string demangled = text;
  std::free(text);
  return demangled;
}

std::string PlainName(const std::string& function) {
  std::string name = Demangled(function);
  name = name.substr(0, name.find(" [clone"));
  for (const char* qualifier : {" const", " volatile", " &&", " &"}) {
    const std::string tail = qualifier;
    if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
      name.resize(name.size() - tail.size());
    }
  }
  if (!name.empty() && name.back() == ')') {
    int depth = 0;
    // Matching from the end keeps nested parentheses together: "Run(void (*)(int))" is cut at the
    // first "(", leaving "Run".
    for (std::size_t i = name.size(); i-- > 0;) {
      if (name[i] == ')') ++depth;
      if (name[i] == '(' && --depth == 0) {
        name.resize(i);
        break;
      }
    }
  }
  // The last scope separator that is not inside brackets of any kind.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    const char c = name[i];
    if (c == '(' || c == '<' || c == '{') ++depth;
    if (c == ')' || c == '>' || c == '}') --depth;
    // In "ns::Box<a::B>::Get" the separator inside the angle brackets is at depth 1 and is
    // skipped, so "Get" remains.
    if (depth == 0 && c == ':' && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace dwarf_test
