#!/bin/sh
# Runs a program of this build (under the emulator) and the same program of the x86-64 reference
# build on the same input and compares standard output byte for byte, and the exit status.
# usage: compare_with_reference.sh INPUT_KIND COUNT REFERENCE_PROGRAM EMULATOR_COMMAND... PROGRAM
set -eu
here=$(cd "$(dirname "$0")" && pwd)
kind=$1 count=$2 reference=$3
shift 3
if [ ! -x "$reference" ]; then
  . "$here/../support/not-run.sh"
  not_run_missing "no x86-64 reference build at $reference (build the release preset first)"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/random_inputs.sh" "$kind" "$count" > "$work/input"
status_reference=0
"$reference" < "$work/input" > "$work/reference" 2>/dev/null || status_reference=$?
status=0
"$@" < "$work/input" > "$work/this" 2>/dev/null || status=$?
echo "input: $(wc -l < "$work/input") lines; output: $(wc -c < "$work/reference") bytes from the reference, $(wc -c < "$work/this") from this build; status $status_reference and $status"
if [ "$status" -ne "$status_reference" ]; then
  echo "exit status differs"
  exit 1
fi
if ! cmp "$work/reference" "$work/this"; then
  diff "$work/reference" "$work/this" | head -20
  exit 1
fi
echo "identical"
