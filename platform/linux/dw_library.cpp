#include "platform/linux/dw_library.h"

#include <dlfcn.h>

namespace platform {
namespace {

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

void* handle = nullptr;
DwLibrary library{};

// dlopen leaves no trace in the dynamic section, so the file says in a note (the ELF dlopen
// metadata that packaging reads) which library it opens and what for: the Debian package
// recommends libdw1 from it. Without the library the report still comes, with plain lines.
asm(R"(
  .pushsection .note.dlopen, "a", %note
  .balign 4
  .long 4
  .long 2f - 1f
  .long 0x407c0c0a
  .asciz "FDO"
1:.asciz "[{\"feature\":\"source-lines\",\"description\":\"source lines in the run-time error report\",\"priority\":\"recommended\",\"soname\":[\"libdw.so.1\"]}]"
2:.balign 4
  .popsection
)");

bool ResolveAll() {
  return Resolve(handle, "dwarf_attr_integrate", library.dwarf_attr_integrate) &&
         Resolve(handle, "dwarf_begin", library.dwarf_begin) &&
         Resolve(handle, "dwarf_child", library.dwarf_child) &&
         Resolve(handle, "dwarf_diename", library.dwarf_diename) &&
         Resolve(handle, "dwarf_end", library.dwarf_end) &&
         Resolve(handle, "dwarf_formstring", library.dwarf_formstring) &&
         Resolve(handle, "dwarf_getelf", library.dwarf_getelf) &&
         Resolve(handle, "dwarf_getsrclines", library.dwarf_getsrclines) &&
         Resolve(handle, "dwarf_haspc", library.dwarf_haspc) &&
         Resolve(handle, "dwarf_lineaddr", library.dwarf_lineaddr) &&
         Resolve(handle, "dwarf_lineendsequence", library.dwarf_lineendsequence) &&
         Resolve(handle, "dwarf_lineno", library.dwarf_lineno) &&
         Resolve(handle, "dwarf_linesrc", library.dwarf_linesrc) &&
         Resolve(handle, "dwarf_nextcu", library.dwarf_nextcu) &&
         Resolve(handle, "dwarf_offdie", library.dwarf_offdie) &&
         Resolve(handle, "dwarf_onesrcline", library.dwarf_onesrcline) &&
         Resolve(handle, "dwarf_ranges", library.dwarf_ranges) &&
         Resolve(handle, "dwarf_siblingof", library.dwarf_siblingof) &&
         Resolve(handle, "dwarf_tag", library.dwarf_tag) &&
         Resolve(handle, "elf_getphdrnum", library.elf_getphdrnum) &&
         Resolve(handle, "elf_version", library.elf_version) &&
         Resolve(handle, "gelf_getphdr", library.gelf_getphdr);
}

}  // namespace

// On the report after a processor fault this is where the crash path leaves fixed storage: the
// loader maps the library and both it and libdw allocate from the heap. The stop runs after the
// signal handler has returned, so that is allowed; everything else on the path uses fixed buffers.
const DwLibrary* OpenDwLibrary() {
  if (handle == nullptr) handle = dlopen("libdw.so.1", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  if (!ResolveAll()) {
    CloseDwLibrary();
    return nullptr;
  }
  return &library;
}

void CloseDwLibrary() {
  if (handle != nullptr) dlclose(handle);
  handle = nullptr;
  library = DwLibrary{};
}

}  // namespace platform
