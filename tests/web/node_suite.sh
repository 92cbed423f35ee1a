#!/bin/sh
# Runs one of the host's suites against a program of the WebAssembly build under Node.js:
#   node_suite.sh SUITE PROGRAM [ARGUMENTS...]        the harness starts `node PROGRAM`
#   node_suite.sh --compare PROGRAM COMPARE ARGUMENTS...  COMPARE ARGUMENTS... node PROGRAM
# A machine without Node.js or without the build says so.
. "$(dirname "$0")/../support/not-run.sh"
suite=$1 program=$2
shift 2
node=$(command -v node) || not_run_missing "Node.js is not installed (make setup installs it)"
[ -f "$program" ] || not_run_missing "$program is not built (make build-web)"
if [ "$suite" = --compare ]; then exec "$@" "$node" "$program"; fi
exec "$suite" --program="$program" --launcher="$node" "$@"
