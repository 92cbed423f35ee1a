#!/bin/sh
# An x87 exception that the program leaves unmasked is raised at the next waiting x87 instruction,
# not at the one that caused it, and it stays pending in the unit while the exception filter runs
# and again once the thread resumes with its saved state. A waiting x87 instruction on that path
# raises the same exception again, inside the filter, and again, until the stack is gone (on i686
# a 64-bit atomic is one: GCC loads and stores it with fild and fistp). This reads the
# disassembly of an executable and follows the path in the order it runs, into every routine it
# calls directly:
#   - both entries of the system's dispatch clear the unit's exceptions (fnclex or fninit) before
#     any waiting x87 instruction;
#   - the filter, and everything it calls, executes no x87 instruction that waits;
#   - the resumption into the stop resets the unit (fninit) before any waiting x87 instruction.
#   filter_path_x87.sh OBJDUMP EXECUTABLE
set -eu
[ $# -eq 2 ] || { echo "usage: $0 OBJDUMP EXECUTABLE" >&2; exit 2; }
objdump=$1
program=$2
command -v "$objdump" >/dev/null || { echo "not run: $objdump is not installed"; exit 77; }
[ -f "$program" ] || { echo "not run: $program is not built"; exit 77; }

"$objdump" -d --no-show-raw-insn "$program" | awk -v program="$program" '
# Routines by mangled name (with or without the 32-bit symbol underscore).
function find(part,    name) {
  for (name in size) if (index(name, part) > 0) return name
  print "filter_path_x87: no routine named like " part " in " program
  failed = 1
  return ""
}
# The x87 instructions that do not wait: they neither raise nor check a pending exception.
function waits(mnemonic) {
  if (mnemonic == "wait" || mnemonic == "fwait") return 1
  if (mnemonic !~ /^f/ || mnemonic == "fs") return 0
  return mnemonic !~ /^(fnclex|fninit|fnstcw|fnstenv|fnsave|fnstsw|fxsave|fxsave64|fxrstor|fxrstor64|femms)$/
}
function clears(mnemonic, reset_only) {
  return mnemonic == "fninit" || (!reset_only && mnemonic == "fnclex")
}
# Follows `name` in text order, into each routine it calls or jumps to directly, until the unit is
# cleared: 1 when it is, 0 when the routine ends first; a waiting instruction before marks failure.
function walk(name, path, reset_only, mode,    i, target, result) {
  if (name == "" || (name in visiting)) return 0
  visiting[name] = 1
  result = 0
  for (i = 1; i <= size[name]; ++i) {
    if (mode == "clear" && clears(op[name, i], reset_only)) { result = 1; break }
    if (waits(op[name, i])) {
      print "filter_path_x87: " path " -> " name ": " op[name, i] " at " at[name, i] " runs while an x87 exception may be pending"
      failed = 1
    }
    target = callee[name, i]
    if (target != "" && (target in size) && walk(target, path " -> " name, reset_only, mode)) { result = 1; break }
  }
  delete visiting[name]
  return result
}
function must_clear(part, what, reset_only,    name) {
  name = find(part)
  if (name != "" && !walk(name, what, reset_only, "clear")) {
    print "filter_path_x87: " what " (" name ") never " (reset_only ? "resets" : "clears") " the x87 unit"
    failed = 1
  }
}
/^[0-9a-f]+ <[^>]+>:$/ {
  current = $2
  sub(/^</, "", current); sub(/>:$/, "", current)
  size[current] = 0
  next
}
current != "" && /^ +[0-9a-f]+:\t/ {
  split($0, fields, "\t")
  address = fields[1]; sub(/^ +/, "", address); sub(/:$/, "", address)
  n = ++size[current]
  split(fields[2], words, " ")
  op[current, n] = words[1]
  at[current, n] = address
  # A direct call or jump to the start of a routine: "call   401a30 <_name>".
  if (words[1] ~ /^(call|jmp)/ && match(fields[2], /<[^>+]+>$/)) callee[current, n] = substr(fields[2], RSTART + 1, RLENGTH - 2)
}
END {
  must_clear("DispatchFirst", "the first-chance dispatch", 0)
  must_clear("_GLOBAL__N_18DispatchE", "the unhandled-exception dispatch", 0)
  filter = find("syswin32_i386_exception_handler")
  if (filter != "") walk(filter, "the filter", 0, "any")
  must_clear("JumpToHandleErrorFrame", "the resumption into the stop", 1)
  if (failed) exit 1
  print "filter_path_x87: " program ": the unit is cleared before every waiting x87 instruction on the filter path"
}'
