#!/bin/sh
# The program starts with the C library alone: no C++ runtime library (the program code is built
# without exceptions and must call nothing that throws), and it opens no library later either: a
# report reads the program's own file with the program's own DWARF reader.
# usage: libc_alone.sh READELF PROGRAM
# The C library's dynamic loader, the program's interpreter, is loaded in any case; on 64-bit ARM
# the stack protector's canary (__stack_chk_guard) is one of its symbols, so it is named there too.
set -eu
loader=$("$1" -lW "$2" | sed -n 's/.*Requesting program interpreter: .*\/\([^/]*\)\]$/\1/p')
all=$("$1" -d "$2" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
needed=$(echo "$all" | grep -vxF "${loader:-/}" | tr '\n' ' ')
if [ "$needed" != "libc.so.6 " ]; then
  echo "FAIL: $2 needs: $needed"
  "$1" --dyn-syms -W "$2" | grep ' UND ' | grep -v 'GLIBC_' || true
  exit 1
fi
if echo "$all" | grep -qxF "${loader:-/}"; then also=" (and its loader $loader)"; else also=""; fi
echo "$2 needs libc.so.6 alone$also"
opens=$("$1" --dyn-syms -W "$2" | grep -E ' UND +dl(open|mopen|sym|vsym)(@|$)' || true)
if [ -n "$opens" ]; then
  echo "FAIL: $2 loads libraries at run time:"
  echo "$opens"
  exit 1
fi
echo "$2 references no dlopen"
