#!/bin/sh
# Runs a program under memcheck with the given standard input and fails on any memcheck error, any
# leak, any warning (a stack switch it did not understand among them) or an unexpected status.
# usage: memcheck.sh VALGRIND PROGRAM INPUT STATUS   (INPUT in printf notation)
set -u
valgrind=$1 program=$2 input=$3 expected=$4
log=$(mktemp) out=$(mktemp)
trap 'rm -f "$log" "$out"' EXIT
printf "$input" | "$valgrind" --tool=memcheck --error-exitcode=99 --leak-check=full \
  --show-leak-kinds=all --errors-for-leak-kinds=all --track-origins=yes --log-file="$log" \
  "$program" >"$out" 2>&1
status=$?
cat "$log"
fail=0
if [ "$status" -ne "$expected" ]; then echo "memcheck: status $status, expected $expected"; fail=1; fi
if grep -q "Warning" "$log"; then echo "memcheck: valgrind warned"; fail=1; fi
if ! grep -q "ERROR SUMMARY: 0 errors" "$log"; then echo "memcheck: errors found"; fail=1; fi
# The program opens no library and keeps no heap memory: nothing may be held at exit.
in_use=$(sed -n 's/.*in use at exit: \([0-9,]*\) bytes.*/\1/p' "$log")
if [ "$in_use" != 0 ]; then echo "memcheck: memory still held at exit"; fail=1; fi
exit $fail
