#!/bin/sh
# Fails when a folder of the program includes a header of a folder above it.
#
# The table below is the one statement of which folder may include which: each line names a
# folder and the folders beneath it whose headers it may include (its own are always allowed).
# It is the graph the build links (README.md, "Source layout"); a new direction is a change to
# this table, made on purpose, never an include that slipped in.
#
# Usage: include_direction.sh SOURCE_ROOT
set -eu
root=$1

table='
fixed_text:
extended:
dwarf: fixed_text
conversions: extended fixed_text
platform: dwarf extended fixed_text
platform/linux: platform dwarf extended fixed_text
platform/windows: platform dwarf extended fixed_text
console: conversions extended fixed_text platform
app/runtime: console conversions extended fixed_text platform dwarf
app: app/runtime console conversions extended fixed_text platform
'
# platform/ itself: the adapter that maps the program's file asks the DWARF reader, and the
# signal table reads the x87 status by the flag fields of the extended type.

rooms=$(printf '%s\n' "$table" | sed -n 's/^\([^:]*\):.*/\1/p')

for room in $rooms; do
  for source in "$root/$room"/*.h "$root/$room"/*.cpp; do
    [ -f "$source" ] || continue
    grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$source" | while IFS= read -r found; do
      printf '%s\t%s\t%s\n' "$room" "${source#"$root"/}" "$found"
    done
  done
done | awk -F '\t' -v table="$table" -v root="$root" '
  BEGIN {
    n = split(table, lines, "\n")
    for (i = 1; i <= n; i++) {
      if (lines[i] == "") continue
      split(lines[i], parts, ":")
      known[parts[1]] = 1
      m = split(parts[2], below, " ")
      for (j = 1; j <= m; j++) allowed[parts[1], below[j]] = 1
    }
  }
  # The deepest folder of the table that holds a header named from the root.
  function room_of(header,   dir) {
    dir = header
    while (sub(/\/[^\/]*$/, "", dir)) if (dir in known) return dir
    return ""
  }
  {
    room = $1; source = $2
    line = $3; sub(/:.*/, "", line)
    header = $3; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
    if (index(header, "/") == 0) next  # a header beside the source, in its own folder
    target = room_of(header)
    if ((getline probe < (root "/" header)) < 0) {
      print source ":" line ": includes " header ", which is no header of the program"; bad++
    } else if (target == "") {
      print source ":" line ": includes " header ", which lies in no folder of the table"; bad++
    } else if (target != room && !((room, target) in allowed)) {
      print source ":" line ": " room "/ includes " header ", but " target "/ is not beneath " room "/"; bad++
    }
    close(root "/" header)
  }
  END {
    if (bad) { print bad " include(s) against the direction of the folders (the table in include_direction.sh)"; exit 1 }
    print "every include of the program points down the table"
  }'
