#!/bin/sh
# What can be checked of the Windows executables without running them: a console program of the
# right width, loaded at 0x00400000 without relocations, with a 16 MiB stack, importing only the
# system's own DLLs, with its version resource; the 32-bit one computing doubles on the x87 alone.
#   check_executables.sh BUILD_X86_64|- BUILD_I686|-      ("-": that one is not asked for)
set -u
. "$(dirname "$0")/../support/not-run.sh"
failed=0
checked=0
missing=""
check() {  # what, command...
  what=$1
  shift
  if "$@"; then
    echo "passed: $what"
  else
    echo "FAILED: $what"
    failed=$((failed + 1))
  fi
  checked=$((checked + 1))
}

inspect() {  # build directory, tool prefix, PE magic, file(1) words
  [ "$1" != - ] || return 0
  exe=$1/cerchio.exe
  objdump=$2-objdump
  if ! command -v "$objdump" >/dev/null 2>&1; then
    missing="$missing; $objdump is not installed"
    return
  fi
  if [ ! -f "$exe" ]; then
    missing="$missing; $exe is not built (make build-windows)"
    return
  fi
  headers=$("$objdump" -p "$exe")
  check "$exe is a $4 console program" sh -c "file '$exe' | grep -q '$4 (console)'"
  check "$exe has the optional header magic $3" sh -c "echo \"\$0\" | grep -Eq '^Magic[[:space:]]+$3'" "$headers"
  check "$exe is loaded at 0x00400000" sh -c "echo \"\$0\" | grep -Eq '^ImageBase[[:space:]]+0*400000$'" "$headers"
  check "$exe runs in the console subsystem" sh -c "echo \"\$0\" | grep -Eq '^Subsystem[[:space:]]+00000003'" "$headers"
  check "$exe reserves a 16 MiB stack" sh -c "echo \"\$0\" | grep -Eq '^SizeOfStackReserve[[:space:]]+0*1000000$'" "$headers"
  characteristics=$(echo "$headers" | awk '/^DllCharacteristics/ { print $2 }')
  check "$exe has no dynamic base (DllCharacteristics $characteristics)" test $((0x${characteristics:-40} & 0x40)) -eq 0
  check "$exe carries no relocations" sh -c "! '$objdump' -h '$exe' | grep -q ' \.reloc '"
  imports=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort | tr '\n' ' ')
  check "$exe imports only KERNEL32.dll and msvcrt.dll ($imports)" test "$imports" = "KERNEL32.dll msvcrt.dll "
  main=$("$2-nm" "$exe" | sed -n 's/^\([0-9a-f]*\) T _*_ZN3app4mainEv$/\1/p')
  echo "       main of the dialogue at 0x$main in $exe"
  check "$exe has the dialogue's main" test -n "$main"
  if command -v wrestool >/dev/null 2>&1; then
    check "$exe carries its version resource" sh "$(dirname "$0")/version_resource.sh" "$exe" "$(dirname "$0")/../.."
  else
    missing="$missing; wrestool (icoutils) is not installed"
  fi
}

inspect "$1" x86_64-w64-mingw32 020b "PE32+ executable"
inspect "$2" i686-w64-mingw32 010b "PE32 executable"
# In the 32-bit program only the start-up's SSE test touches an SSE register.
if [ "$2" != - ] && [ -f "$2/cerchio.exe" ] && command -v i686-w64-mingw32-objdump >/dev/null 2>&1; then
  sse=$(i686-w64-mingw32-objdump -d "$2/cerchio.exe" | grep -c '%xmm')
  check "the 32-bit program has one SSE instruction, the start-up's test ($sse found)" test "$sse" -eq 1
fi
echo "$((checked - failed)) passed, $failed failed"
[ "$failed" -eq 0 ] || exit 1
# Both executables, or the check has not been made.
[ -z "$missing" ] || not_run_missing "${missing#; }"
