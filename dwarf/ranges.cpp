/*
 * Turns an entry's code attributes into stretches of addresses and hands them one by one to a
 * visitor. ForEachStretch chooses the source: a low and high pair first, otherwise a list, whose
 * layout depends on the unit's version. FindStretchesAround runs on top of it with a visitor that
 * gathers into a local struct, and StretchHolding narrows that result. The unit must have been
 * through ReadRootEntry first, because the walks start from its base address and resolve indexes
 * through its bases.
 */
#include "dwarf/ranges.h"

#include "dwarf/constants.h"

namespace dwarf {

namespace {

// A stretch of code lies inside the unit's address space: one that ends at or beyond its end
// describes nothing (emscripten's optimiser leaves such ends, 2^32 in a 32-bit module, on code it
// has removed), and an empty one neither.
bool Holds(const Stretch& stretch, const Encoding& encoding) {
  if (stretch.low >= stretch.high) return false;
  // Eight-byte addresses are let through first, since shifting a 64-bit one by 64 is undefined.
  // With 4 bytes the limit is 2^32: an end of 0xFFFFFFFF passes, 0x100000000 does not.
  return encoding.address_size >= 8 || stretch.high < (std::uint64_t{1} << (8 * encoding.address_size));
}

// A version 5 list, from the entry's DW_AT_ranges: an index into the unit's table of list
// offsets, or the list's offset itself.
bool WalkRangeList(const DebugSections& sections, const Unit& unit, const FormValue& ranges, StretchVisitor visit,
                   void* context) {
  const Encoding& encoding = unit.encoding;
  std::uint64_t offset = ranges.value;
  if (ranges.form == DW_FORM_rnglistx) {
    // Without a recorded base the offsets follow the first table's header.
    const std::uint64_t base = unit.bases.has_rnglists ? unit.bases.rnglists : (encoding.offset_size == 8 ? 20 : 12);
    Cursor table(sections.rnglists, 0);
    table.skip(base + ranges.value * encoding.offset_size);
    // The slot's value counts from the same base, so the base is added again: index 3 with 4-byte
    // offsets and base 12 reads the slot at 24, and 0x40 found there puts the list at 0x4C.
    offset = base + table.fixed(encoding.offset_size);
    if (table.broken()) return false;
  }
  Cursor cursor(sections.rnglists, 0);
  cursor.skip(offset);
  std::uint64_t base = unit.base_address;
  for (;;) {
    const std::uint8_t kind = cursor.u8();
    Stretch stretch;
    FormValue index;
    index.form = DW_FORM_addrx;
    switch (kind) {
      case DW_RLE_end_of_list: return !cursor.broken();
      case DW_RLE_base_addressx:
        index.value = cursor.uleb();
        if (!ResolveAddress(index, sections, encoding, unit.bases, base)) return false;
        // Entries that set the base hold no stretch, so they go straight to the next kind; the new
        // base serves the offset pairs behind them.
        continue;
      case DW_RLE_startx_endx: {
        index.value = cursor.uleb();
        FormValue end = index;
        end.value = cursor.uleb();
        if (!ResolveAddress(index, sections, encoding, unit.bases, stretch.low) ||
            !ResolveAddress(end, sections, encoding, unit.bases, stretch.high)) {
          return false;
        }
        break;
      }
      case DW_RLE_startx_length:
        index.value = cursor.uleb();
        if (!ResolveAddress(index, sections, encoding, unit.bases, stretch.low)) return false;
        stretch.high = stretch.low + cursor.uleb();
        break;
      case DW_RLE_offset_pair:
        // Both offsets count from the base in force, not from each other: base 0x1000 with 0x10
        // and 0x30 gives 0x1010 to 0x1030.
        stretch.low = base + cursor.uleb();
        stretch.high = base + cursor.uleb();
        break;
      case DW_RLE_base_address: base = cursor.fixed(encoding.address_size); continue;
      case DW_RLE_start_end:
        stretch.low = cursor.fixed(encoding.address_size);
        stretch.high = cursor.fixed(encoding.address_size);
        break;
      case DW_RLE_start_length:
        stretch.low = cursor.fixed(encoding.address_size);
        stretch.high = stretch.low + cursor.uleb();
        break;
      default: return false;
    }
    if (cursor.broken()) return false;
    // A visitor that stops the walk has what it wants, so the result is true; false is kept for
    // lists that cannot be read.
    if (Holds(stretch, encoding) && !visit(context, stretch)) return true;
  }
}

// A list before version 5: pairs of addresses, a pair whose first is all ones sets the base,
// two zeros end it.
bool WalkOldRanges(const DebugSections& sections, const Unit& unit, std::uint64_t offset, StretchVisitor visit,
                   void* context) {
  const std::uint8_t size = unit.encoding.address_size;
  const std::uint64_t all_ones = size == 8 ? ~std::uint64_t{0} : 0xFFFFFFFFu;
  Cursor cursor(sections.ranges, 0);
  cursor.skip(offset);
  std::uint64_t base = unit.base_address;
  for (;;) {
    const std::uint64_t first = cursor.fixed(size);
    const std::uint64_t second = cursor.fixed(size);
    if (cursor.broken()) return false;
    // The end is tested on the raw pair, before the base is added, and after the broken check, so
    // that a failed read is not taken for the end of the list.
    if (first == 0 && second == 0) return true;
    if (first == all_ones) {
      base = second;
      continue;
    }
    const Stretch stretch{base + first, base + second};
    if (Holds(stretch, unit.encoding) && !visit(context, stretch)) return true;
  }
}

}  // namespace

bool ForEachStretch(const DebugSections& sections, const Unit& unit, const Entry& entry, StretchVisitor visit,
                    void* context) {
  if (entry.low_pc.form != 0 && entry.high_pc.form != 0) {
    Stretch stretch;
    if (!ResolveAddress(entry.low_pc, sections, unit.encoding, unit.bases, stretch.low)) return false;
    // A constant is a length and any other form an address: low 0x1000 with constant 0x20 ends at
    // 0x1020.
    if (IsConstantForm(entry.high_pc.form)) {
      stretch.high = stretch.low + entry.high_pc.value;
    } else if (!ResolveAddress(entry.high_pc, sections, unit.encoding, unit.bases, stretch.high)) {
      return false;
    }
    // The visitor's answer is dropped because no further stretch could follow.
    if (Holds(stretch, unit.encoding)) visit(context, stretch);
    return true;
  }
  if (entry.ranges.form == 0) return true;
  if (unit.encoding.version >= 5) return WalkRangeList(sections, unit, entry.ranges, visit, context);
  return WalkOldRanges(sections, unit, entry.ranges.value, visit, context);
}

bool FindStretchesAround(const DebugSections& sections, const Unit& unit, const Entry& entry, std::uint64_t address,
                         StretchesAround& around) {
  struct Search {
    std::uint64_t address;
    StretchesAround found;
  } search{address, {}};
  // A visitor is a plain function pointer, so the lambda captures nothing and reaches its state
  // through the context.
  const bool readable = ForEachStretch(
      sections, unit, entry,
      [](void* context, const Stretch& stretch) {
        auto& s = *static_cast<Search*>(context);
        // The end is exclusive. For stretches 0x10 to 0x20 and 0x30 to 0x40, address 0x34 is held
        // by the second with end_below 0x20; address 0x20 is held by neither and also gives
        // end_below 0x20.
        if (stretch.low <= s.address && s.address < stretch.high) {
          s.found.holds = true;
          s.found.holding = stretch;
        } else if (stretch.high <= s.address && stretch.high > s.found.end_below) {
          s.found.end_below = stretch.high;
        }
        // The walk goes on even after a hit, since a later stretch may still raise end_below;
        // lists need not be sorted.
        return true;
      },
      &search);
  // What was gathered before a failure is copied too, so the result must be checked before
  // `around` is used.
  around = search.found;
  return readable;
}

bool StretchHolding(const DebugSections& sections, const Unit& unit, const Entry& entry, std::uint64_t address,
                    bool& found, Stretch& stretch) {
  StretchesAround around;
  const bool readable = FindStretchesAround(sections, unit, entry, address, around);
  found = around.holds;
  stretch = around.holding;
  return readable;
}

}  // namespace dwarf
