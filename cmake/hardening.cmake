# The Linux programs are built with the hardening Debian's dpkg-buildflags gives on bookworm
# (DEB_BUILD_MAINT_OPTIONS=hardening=+all): a stack protector for routines with arrays, the
# checked forms of the C library's string and memory calls, format strings checked, the
# relocations read-only after start-up and resolved at start-up. A position-independent program is
# what Debian's compilers make by default (g++, aarch64-linux-gnu-g++ and clang++ alike); the
# package tests check that the program is one.
#
# None of them changes what the fault path or the report relies on: the report's addresses are
# offsets in the file, not in memory, so where the program is loaded does not show; the frame
# walk follows frame links, which the stack protector leaves in place; and with every symbol
# bound at start-up, the stop after a fault calls nothing through the lazy resolver.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# The checked calls exist only where the compiler optimises; the sanitizers intercept the same
# calls themselves.
if(NOT CERCHIO_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
