// A table is read from a file the program did not make: cut short, stripped or scribbled over,
// it must give "no table" or some answer, never a read outside the file (the sanitizer build
// runs these too).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dwarf/lookup.h"
#include "tests/dwarf/probe_files.h"

namespace {

using dwarf::DebugSections;

std::vector<std::string> Probes() {
  std::vector<std::string> files = {DWARF_PROBE_ELF};
  // The big-endian ELF file of s390x as well: its numbers read in the other order.
  for (const char* other : {DWARF_PROBE_PE64, DWARF_PROBE_PE32, DWARF_PROBE_S390X}) {
    if (*other != '\0') files.push_back(other);
  }
  return files;
}

// An address inside the probe unit's main.
std::uint64_t SomeAddress(const DebugSections& sections) {
  const auto stretches = dwarf_test::UnitStretches(sections, "probe_unit.cpp");
  return stretches.empty() ? 0 : stretches.front().low + 3;
}

TEST(DamagedFile, ACutShortFileGivesNoTableOrAnAnswerButNeverAStrayRead) {
  for (const std::string& path : Probes()) {
    const auto whole = dwarf_test::LoadFile(path);
    ASSERT_FALSE(whole.empty()) << path;
    DebugSections sections;
    ASSERT_TRUE(dwarf::FindDebugSections(dwarf_test::AsBytes(whole), sections));
    const std::uint64_t address = SomeAddress(sections);
    ASSERT_NE(address, 0u);
    for (std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{64}, std::size_t{0x3C + 2}, std::size_t{400},
                             whole.size() / 4, whole.size() / 2, whole.size() - 1}) {
      // A copy of its own, so the sanitizer sees the end of the cut.
      const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      DebugSections damaged;
      if (!dwarf::FindDebugSections(dwarf_test::AsBytes(cut), damaged)) continue;
      dwarf::TablePosition position;
      dwarf::ReadTablePosition(damaged, address, position);
      EXPECT_LE(position.row.source.size(), fixed_text::ShortString::kCapacity);
      EXPECT_LE(position.previous.source.size(), fixed_text::ShortString::kCapacity);
    }
  }
}

TEST(DamagedFile, ScribbledTablesNeverLeadOutsideTheFile) {
  for (const std::string& path : Probes()) {
    const auto whole = dwarf_test::LoadFile(path);
    DebugSections sections;
    ASSERT_TRUE(dwarf::FindDebugSections(dwarf_test::AsBytes(whole), sections));
    const std::uint64_t address = SomeAddress(sections);
    std::srand(12345);
    for (int round = 0; round < 200; ++round) {
      std::vector<std::uint8_t> copy = whole;
      DebugSections damaged;
      ASSERT_TRUE(dwarf::FindDebugSections(dwarf_test::AsBytes(copy), damaged));
      // Scribble over the tables the lookup reads.
      dwarf::Bytes targets[] = {damaged.info, damaged.abbrev, damaged.line, damaged.rnglists};
      for (int i = 0; i < 8; ++i) {
        const auto& target = targets[std::rand() % 4];
        if (target.empty()) continue;
        const std::size_t at = static_cast<std::size_t>(target.data - copy.data()) + std::rand() % target.size;
        copy[at] = static_cast<std::uint8_t>(std::rand());
      }
      dwarf::TablePosition position;
      dwarf::ReadTablePosition(damaged, address, position);
      EXPECT_LE(position.row.source.size(), fixed_text::ShortString::kCapacity);
      EXPECT_LE(position.previous.source.size(), fixed_text::ShortString::kCapacity);
    }
  }
}

TEST(DamagedFile, AFileWithoutTablesGivesNoTable) {
  const std::string stripped = std::string(DWARF_PROBE_ELF) + ".stripped";
  bool ok = false;
  dwarf_test::RunCommand("objcopy --strip-debug '" + std::string(DWARF_PROBE_ELF) + "' '" + stripped + "'", ok);
  ASSERT_TRUE(ok);
  const auto file = dwarf_test::LoadFile(stripped);
  DebugSections sections;
  ASSERT_TRUE(dwarf::FindDebugSections(dwarf_test::AsBytes(file), sections));
  dwarf::TablePosition position;
  EXPECT_FALSE(dwarf::ReadTablePosition(sections, 0x1100, position));

  const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'e', 'x', 'e'};
  EXPECT_FALSE(dwarf::FindDebugSections(dwarf_test::AsBytes(text), sections));
}

}  // namespace
