// What an address-to-line tool (addr2line, run with -a -i -f) says about addresses: for each
// one the chain of routines that hold it, innermost inlined copy first, each with the file and
// line it gives.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dwarf_test {

struct ToolFrame {
  std::string function;  // as the table or the symbol table has it, "??" when unknown
  std::string file;      // "??" when unknown
  std::uint32_t line = 0;
};

struct ToolAnswer {
  std::vector<ToolFrame> frames;  // innermost first; the last is the routine itself

  const std::string& routine() const { return frames.back().function; }
  // The routine's own line: the row in force, or for code inlined into the routine, the routine's
  // statement that calls it.
  const ToolFrame& routine_line() const { return frames.back(); }
};

// Asks `tool` about every address in one run. Empty when the tool could not be run.
std::map<std::uint64_t, ToolAnswer> AskTool(const std::string& tool, const std::string& file,
                                            const std::vector<std::uint64_t>& addresses);

// The demangled form of a linkage name; the name itself when it is not mangled.
std::string Demangled(const std::string& symbol);

// The name a debugging table gives a routine whose linkage name is `function`: without its
// scopes, parameters, qualifiers and clone suffix ("shapes::Square::Area() const" is "Area").
std::string PlainName(const std::string& function);

}  // namespace dwarf_test
