# Sourced by the shell checks. A check that cannot run here says "not run: <why>" and exits 77,
# which ctest counts as skipped (SKIP_RETURN_CODE 77), never as passed. Where
# CERCHIO_REQUIRE_PLATFORMS=1 (continuous integration) asks for every platform, a check missing
# something installable fails instead, with the same reason.

# not_run_missing WHY: a cross tool, Wine or a build is missing.
not_run_missing() {
  if [ "${CERCHIO_REQUIRE_PLATFORMS:-}" = 1 ]; then
    echo "not run: $1 (CERCHIO_REQUIRE_PLATFORMS=1: every platform must run)"
    exit 1
  fi
  echo "not run: $1"
  exit 77
}

# not_run_here WHY: this machine cannot run the check at all, whatever is installed.
not_run_here() {
  echo "not run: $1"
  exit 77
}
