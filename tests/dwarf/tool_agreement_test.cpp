// The reader against addr2line, which reads the same tables with its own code: for every byte
// of the probe unit's code, and of the dialogue's code in this build's program, the routine, line
// and file a report line shows from the reader's answer must be what the tool's answers for that
// address and the one before it imply.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/runtime/line_info.h"
#include "dwarf/base_name.h"
#include "dwarf/lookup.h"
#include "dwarf/sections.h"
#include "tests/dwarf/probe_files.h"
#include "tests/dwarf/tool_answers.h"
#include "tests/support/not_run.h"

namespace {

using dwarf::DebugSections;
using dwarf_test::ToolAnswer;

struct Probe {
  const char* what;
  const char* file;  // empty when its compiler is not installed
  const char* addr2line;
  const char* nm;
  const char* missing;  // what to say when it cannot be checked
  std::string_view unit = "probe_unit.cpp";
  // Routines the walk must meet, so that it covered the unit and not a corner of it.
  std::vector<const char*> routines = {"main", "Area", "Sum", "MostlyFast", "Rare", "WithLambda", "WithHeaderCode"};
  const char* other_unit_routine = "OtherUnitRoutine";  // of probe_other.cpp; null: none asked
  // Only the unit's stretches that begin in this routine; null: all of them.
  const char* only_routine = nullptr;
};

void PrintTo(const Probe& probe, std::ostream* out) { *out << probe.what; }

// Whether the tool's answer is a row of the unit's own file. Where no row covers an address
// inside the unit, the tool answers with the unit's name as it was compiled and line 0: that is
// no row at all.
bool Own(const dwarf_test::ToolFrame& frame, std::string_view unit) {
  return dwarf::BaseName(frame.file) == unit && !(frame.line == 0 && frame.file == unit);
}

// What the reader must say at `address`, derived from the tool's answers at it and just below.
struct Expected {
  std::string routine;
  std::uint32_t line = 0;
  std::string source;
};

// `in_routine`: false where the address lies in no routine the tables describe, such as the
// padding behind one, which the tool still names after the symbol before it.
Expected Expect(const ToolAnswer& here, const ToolAnswer* below, bool in_routine, std::string_view unit) {
  Expected expected;
  const bool has_routine = in_routine && here.routine() != "??";
  // A report shows a routine's name up to its first ':' (a template's arguments name scopes).
  if (has_routine) {
    expected.routine = dwarf_test::PlainName(here.routine());
    expected.routine = expected.routine.substr(0, expected.routine.find(':'));
  }
  auto source = [](const dwarf_test::ToolFrame& frame) { return std::string(dwarf::BaseName(frame.file)); };
  // Where the routine (or this stretch of it) starts, no row of it lies below the address.
  const bool at_start = has_routine && (below == nullptr || below->routine() != here.routine());
  if (!at_start && below != nullptr && Own(below->routine_line(), unit)) {
    expected.line = below->routine_line().line;
    expected.source = source(below->routine_line());
  } else if (has_routine && Own(here.routine_line(), unit)) {
    expected.source = source(here.routine_line());
  }
  return expected;
}

// What a report line shows of the reader's answer at `address`; the rows' starts stay link-time
// addresses, as `address` is one.
app::ShownPosition Shown(const DebugSections& sections, std::uint64_t address, platform::LineInfo& info) {
  dwarf::TablePosition position;
  EXPECT_TRUE(dwarf::ReadTablePosition(sections, address, position));
  info = platform::LineInfo{};
  info.routine.assign(position.routine);
  auto fill = [](platform::SourceRow& out, const dwarf::TableRow& row) {
    if (!row.found) return;
    out.start = reinterpret_cast<const void*>(row.start);
    out.source = row.source;
    out.line = row.line;
  };
  fill(info.row, position.row);
  fill(info.previous, position.previous);
  return app::ShowPosition(reinterpret_cast<const void*>(address), info);
}

class ToolAgreement : public testing::TestWithParam<Probe> {};

std::string ProbeName(const testing::TestParamInfo<Probe>& info) {
  static const char* const kNames[] = {"Elf", "Pe64", "Pe32", "ElfArm64", "ElfRiscv64", "ElfS390x",
                                       "Dialogue", "ElfDwarf4", "ElfClang", "ElfLinkTime", "Wasm", "WasmDialogue"};
  return kNames[info.index];
}

TEST_P(ToolAgreement, EveryByteOfTheUnitIsDescribedAsTheToolImplies) {
  const Probe& probe = GetParam();
  if (*probe.file == '\0' || *probe.addr2line == '\0') CERCHIO_NOT_RUN(probe.missing, not_run::Cause::kMissing);
  const auto file = dwarf_test::LoadFile(probe.file);
  // Another build's program (the WebAssembly one) is there only once that build has run.
  if (file.empty()) CERCHIO_NOT_RUN(probe.missing, not_run::Cause::kMissing);
  DebugSections sections;
  ASSERT_TRUE(dwarf::FindDebugSections(dwarf_test::AsBytes(file), sections));

  auto stretches = dwarf_test::UnitStretches(sections, probe.unit);
  if (probe.only_routine != nullptr) {
    std::erase_if(stretches, [&](const dwarf::Stretch& stretch) {
      dwarf::TablePosition position;
      return !dwarf::ReadTablePosition(sections, stretch.low, position) || position.routine != probe.only_routine;
    });
  }
  ASSERT_FALSE(stretches.empty());
  std::vector<std::uint64_t> addresses;
  for (const auto& stretch : stretches) {
    for (std::uint64_t a = stretch.low - 1; a <= stretch.high; ++a) addresses.push_back(a);
  }
  auto answers = dwarf_test::AskTool(probe.addr2line, probe.file, addresses);
  ASSERT_FALSE(answers.empty()) << "the tool gave no answers: " << probe.addr2line;
  // GNU addr2line (2.40) gives the unit's own source (the table's file 0) as the file of the rows
  // a line-table sequence has before it names a file, which lie in the table's file 1. The
  // unoptimised program's dialogue unit starts so, with the out-of-line __is_constant_evaluated:
  // its rows c++config.h:517-527 come out as cerchio.cpp:517-527, of a 37-line file. LLVM's
  // addr2line and objdump's decoded table give c++config.h, and once a sequence names file 1
  // itself GNU addr2line does too. There the file it should have named is put in its place.
  for (const auto& start : dwarf_test::StartFileStretches(sections, probe.unit)) {
    for (auto it = answers.lower_bound(start.stretch.low); it != answers.end() && it->first < start.stretch.high; ++it) {
      dwarf_test::ToolFrame& innermost = it->second.frames.front();
      if (dwarf::BaseName(innermost.file) == probe.unit) innermost.file = start.file;
    }
  }

  // Where the symbol table has sizes, they tell the padding between routines.
  const auto sized = dwarf_test::SizedRoutines(probe.nm, probe.file);
  auto in_routine = [&](std::uint64_t a) {
    if (sized.empty()) return true;
    for (const auto& routine : sized) {
      if (routine.low <= a && a < routine.high) return true;
    }
    return false;
  };

  std::set<std::string> routines_seen;
  std::size_t with_line = 0;
  for (const auto& stretch : stretches) {
    for (std::uint64_t a = stretch.low; a < stretch.high; ++a) {
      const auto here = answers.find(a);
      const auto below = answers.find(a - 1);
      ASSERT_NE(here, answers.end());
      const Expected expected = Expect(here->second, below == answers.end() ? nullptr : &below->second, in_routine(a), probe.unit);
      SCOPED_TRACE(testing::Message() << probe.what << " at 0x" << std::hex << a << " (" << here->second.routine()
                                      << ")");
      platform::LineInfo info;
      const app::ShownPosition position = Shown(sections, a, info);
      EXPECT_EQ(position.routine, expected.routine);
      EXPECT_EQ(position.line, expected.line);
      EXPECT_EQ(position.source, expected.source);
      routines_seen.insert(std::string(position.routine));
      if (position.line != 0) ++with_line;
    }
  }
  for (const char* name : probe.routines) EXPECT_TRUE(routines_seen.count(name)) << name;
  EXPECT_GT(with_line, 100u);
  if (!HasFailure()) {
    std::cout << "[ figures  ] " << probe.what << ": " << addresses.size() << " addresses asked of the tool, "
              << with_line << " of them shown with a line, all as the tool implies\n";
  }
  if (probe.other_unit_routine == nullptr) return;

  // In a routine of another unit, the reader answers with that unit's routine and file, never
  // with the probe unit's lines.
  const std::uint64_t other = dwarf_test::SymbolAddress(probe.nm, probe.file, probe.other_unit_routine);
  ASSERT_NE(other, 0u);
  platform::LineInfo info;
  const app::ShownPosition position = Shown(sections, other + 4, info);
  EXPECT_EQ(position.routine, probe.other_unit_routine);
  EXPECT_EQ(position.source, "probe_other.cpp");
}

INSTANTIATE_TEST_SUITE_P(
    Probes, ToolAgreement,
    testing::Values(Probe{"ELF, this build's compiler", DWARF_PROBE_ELF, ADDR2LINE, NM, ""},
                    Probe{"PE32+, mingw-w64 x86-64", DWARF_PROBE_PE64, MINGW64_ADDR2LINE, MINGW64_NM,
                          "x86_64-w64-mingw32-g++ is not installed"},
                    Probe{"PE32, mingw-w64 i686", DWARF_PROBE_PE32, MINGW32_ADDR2LINE, MINGW32_NM,
                          "i686-w64-mingw32-g++ is not installed"},
                    Probe{"ELF, aarch64-linux-gnu", DWARF_PROBE_ARM64, AARCH64_ADDR2LINE, AARCH64_NM,
                          "aarch64-linux-gnu-g++ is not installed"},
                    Probe{"ELF, riscv64-linux-gnu", DWARF_PROBE_RISCV64, RISCV64_ADDR2LINE, RISCV64_NM,
                          "riscv64-linux-gnu-g++ is not installed"},
                    // Big-endian: every number of the file, headers and tables, in the other order.
                    Probe{"ELF, s390x-linux-gnu (big-endian)", DWARF_PROBE_S390X, S390X_ADDR2LINE, S390X_NM,
                          "s390x-linux-gnu-g++ is not installed"},
                    Probe{"the dialogue in this build's program", CERCHIO_EXE, ADDR2LINE, NM, "", "cerchio.cpp",
                          {"main"}, nullptr},
                    Probe{"ELF, GCC with DWARF 4", DWARF_PROBE_DWARF4, ADDR2LINE, NM, ""},
                    Probe{"ELF, Clang", DWARF_PROBE_CLANG, LLVM_ADDR2LINE, NM, "clang++ or llvm-addr2line is not installed"},
                    // Area is inlined into main there: its code is main's line that calls it.
                    Probe{"ELF, GCC with link-time optimisation", DWARF_PROBE_LTO, LLVM_ADDR2LINE, NM,
                          "g++ or llvm-addr2line is not installed", "probe_unit.cpp",
                          {"main", "Sum", "MostlyFast", "Rare", "WithLambda", "WithHeaderCode"}},
                    // LLVM's addr2line reads a module's custom sections with LLVM's DWARF library,
                    // the one llvm-dwarfdump uses; the module has no symbol sizes to ask nm for.
                    Probe{"WebAssembly module, emscripten", DWARF_PROBE_WASM, LLVM_ADDR2LINE, "",
                          "em++ or llvm-addr2line is not installed", "probe_unit.cpp",
                          {"main", "Sum", "MostlyFast", "Rare", "WithLambda", "WithHeaderCode"}, nullptr},
                    // The dialogue's routine alone: in the software type's routines that the unit
                    // holds, emscripten's optimiser leaves an inlined copy whose end is 2^32, and
                    // LLVM 14 then names no routine at addresses of the routine around it.
                    Probe{"the dialogue in the WebAssembly program", CERCHIO_WASM, LLVM_ADDR2LINE, "",
                          "build-web/cerchio.wasm is not built (make build-web), or llvm-addr2line is not installed",
                          "cerchio.cpp", {"main"}, nullptr, "main"}),
    ProbeName);

}  // namespace
