// elfutils' libdw, and the libelf under it, loaded for each source-position lookup rather than
// when the program starts: a run that writes no report never pays for loading them, and a
// machine without them still gets plain backtrace lines.
#pragma once

#include <elfutils/libdw.h>
#include <gelf.h>

namespace platform {

// The entry points the line table reads with, under their own names.
struct DwLibrary {
  decltype(&::dwarf_attr_integrate) dwarf_attr_integrate;
  decltype(&::dwarf_begin) dwarf_begin;
  decltype(&::dwarf_child) dwarf_child;
  decltype(&::dwarf_diename) dwarf_diename;
  decltype(&::dwarf_end) dwarf_end;
  decltype(&::dwarf_formstring) dwarf_formstring;
  decltype(&::dwarf_getelf) dwarf_getelf;
  decltype(&::dwarf_getsrclines) dwarf_getsrclines;
  decltype(&::dwarf_haspc) dwarf_haspc;
  decltype(&::dwarf_lineaddr) dwarf_lineaddr;
  decltype(&::dwarf_lineendsequence) dwarf_lineendsequence;
  decltype(&::dwarf_lineno) dwarf_lineno;
  decltype(&::dwarf_linesrc) dwarf_linesrc;
  decltype(&::dwarf_nextcu) dwarf_nextcu;
  decltype(&::dwarf_offdie) dwarf_offdie;
  decltype(&::dwarf_onesrcline) dwarf_onesrcline;
  decltype(&::dwarf_ranges) dwarf_ranges;
  decltype(&::dwarf_siblingof) dwarf_siblingof;
  decltype(&::dwarf_tag) dwarf_tag;
  decltype(&::elf_getphdrnum) elf_getphdrnum;
  decltype(&::elf_version) elf_version;
  decltype(&::gelf_getphdr) gelf_getphdr;
};

// Loads the library for one lookup; null when it or one of the entry points is missing.
const DwLibrary* OpenDwLibrary();

// Unloads it again, so that a run leaves nothing of it behind; nothing when it is not loaded.
void CloseDwLibrary();

}  // namespace platform
