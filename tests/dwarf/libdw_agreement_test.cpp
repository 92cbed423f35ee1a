// The reader against libdw: both must answer alike for every byte of the dialogue's code in this
// build's program, and of the probe unit's code, compiled as usual and optimised at link time.
#include <gtest/gtest.h>

#include <iostream>

#include "dwarf/lookup.h"
#include "tests/dwarf/libdw_lookup.h"
#include "tests/dwarf/probe_files.h"
#include "tests/support/not_run.h"

namespace {

struct Subject {
  const char* file;  // empty when its compiler is not installed
  const char* unit;
  const char* name;
};

void PrintTo(const Subject& subject, std::ostream* out) { *out << subject.unit; }

// libdw leaves a path relative to the compilation directory as it is, where the reader (like
// addr2line) puts that directory in front; a build through a compiler cache that rewrites absolute
// paths gives such paths.
bool SameSource(std::string_view ours, std::string_view theirs) {
  if (ours == theirs) return true;
  return !theirs.empty() && theirs.front() != '/' && ours.ends_with("/" + std::string(theirs));
}

class LibdwAgreement : public testing::TestWithParam<Subject> {};

void ExpectSameRow(const dwarf::TableRow& ours, const dwarf_test::LibdwRow& theirs, const char* which) {
  SCOPED_TRACE(which);
  EXPECT_EQ(ours.found, theirs.found);
  EXPECT_EQ(ours.start, theirs.start);
  EXPECT_EQ(ours.line, theirs.line);
  EXPECT_TRUE(SameSource(ours.source.view(), theirs.source)) << ours.source.view() << " vs " << theirs.source;
}

TEST_P(LibdwAgreement, EveryByteOfTheUnitGetsTheSameAnswer) {
  const Subject& subject = GetParam();
  if (*subject.file == '\0') CERCHIO_NOT_RUN("g++ is not installed", not_run::Cause::kMissing);
  const auto file = dwarf_test::LoadFile(subject.file);
  ASSERT_FALSE(file.empty()) << subject.file;
  dwarf::DebugSections sections;
  ASSERT_TRUE(dwarf::FindDebugSections(dwarf_test::AsBytes(file), sections));
  const auto stretches = dwarf_test::UnitStretches(sections, subject.unit);
  ASSERT_FALSE(stretches.empty());
  dwarf_test::LibdwFile libdw(subject.file);
  ASSERT_TRUE(libdw.open()) << subject.file;
  std::size_t described = 0;
  std::size_t asked = 0;
  for (const auto& stretch : stretches) {
    for (std::uint64_t a = stretch.low - 1; a <= stretch.high; ++a) {
      dwarf::TablePosition ours;
      ASSERT_TRUE(dwarf::ReadTablePosition(sections, a, ours));
      dwarf_test::LibdwPosition theirs;
      ASSERT_TRUE(libdw.Position(a, theirs));
      SCOPED_TRACE(testing::Message() << subject.file << " at 0x" << std::hex << a);
      EXPECT_EQ(ours.routine, theirs.routine);
      ExpectSameRow(ours.row, theirs.row, "row");
      ExpectSameRow(ours.previous, theirs.previous, "previous");
      ++asked;
      if (ours.row.line != 0) ++described;
    }
  }
  EXPECT_GT(described, 50u);
  if (!HasFailure()) std::cout << "[ figures  ] " << subject.unit << ": " << asked << " addresses asked, " << described
            << " of them with a line of the unit, the same answer from both\n";
}

INSTANTIATE_TEST_SUITE_P(Programs, LibdwAgreement,
                         testing::Values(Subject{CERCHIO_EXE, "cerchio.cpp", "Dialogue"},
                                         Subject{DWARF_PROBE_ELF, "probe_unit.cpp", "Probe"},
                                         Subject{DWARF_PROBE_LTO, "probe_unit.cpp", "ProbeLinkTime"}),
                         [](const testing::TestParamInfo<Subject>& info) { return std::string(info.param.name); });

}  // namespace
