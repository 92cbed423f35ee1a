#!/bin/sh
# The report's addresses under Node.js are offsets in the module's code section, which the
# module's DWARF tables describe: for a 106 and a 205, the location line's address, one byte back
# (inside the statement, as the report reads it), is looked up by llvm-dwarfdump, which must name
# the same line of cerchio.cpp as the report.
#   report_addresses.sh PROGRAM.js
. "$(dirname "$0")/../support/not-run.sh"
program=$1
module=${program%.js}.wasm
command -v node >/dev/null || not_run_missing "Node.js is not installed (make setup installs it)"
dwarfdump=$(command -v llvm-dwarfdump-14 || command -v llvm-dwarfdump) || not_run_missing "llvm-dwarfdump is not installed"
[ -f "$module" ] || not_run_missing "$module is not built (make build-web)"
failed=0
for case in "abc 106 12" "1e200 205 18"; do
  set -- $case
  report=$(printf '%s\n' "$1" | node "$program" | tr -d '\r')
  address=$(printf '%s\n' "$report" | sed -n "s/^  \$\([0-9A-F]\{8\}\)  main,  line $3 of cerchio.cpp\$/\1/p")
  if [ -z "$address" ]; then echo "FAIL: radius $1: no location line naming line $3:"; printf '%s\n' "$report"; failed=1; continue; fi
  lookup=$(printf '0x%X' $((0x$address - 1)))
  answer=$("$dwarfdump" --lookup="$lookup" "$module" | grep '^Line info:')
  echo "radius $1: report \$$address, line $3; $(basename "$dwarfdump") --lookup=$lookup: $answer"
  case $answer in
    *"file 'cerchio.cpp', line $3,"*) ;;
    *) echo "FAIL: the tool does not name line $3 of cerchio.cpp there"; failed=1 ;;
  esac
done
exit $failed
