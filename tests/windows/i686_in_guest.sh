#!/bin/sh
# The i686 program where this kernel runs no 32-bit code: in the emulated x86-64 machine of
# scripts/x86-guest, one boot for all.
#   i686_in_guest.sh qemu SOURCE BUILD    the windows-i686 suites, the win32 zip's run, and a few of the
#                                         x86-64 program's cases through Wine's 64-bit loader beside them
#   i686_in_guest.sh bochs SOURCE BUILD   the cases whose floating-point trap surfaces at the next
#                                         waiting x87 instruction, which qemu's x87 does not model
# SOURCE is the checkout (the guest sees it at its own path), BUILD the release build in it.
set -eu
[ $# -eq 3 ] || { echo "usage: $0 qemu|bochs SOURCE BUILD" >&2; exit 2; }
emulator=$1
source=$(cd "$2" && pwd)
build=$(cd "$3" && pwd)

not_run() {
  if [ "${CERCHIO_REQUIRE_PLATFORMS:-}" = 1 ]; then
    echo "not run: $1 (CERCHIO_REQUIRE_PLATFORMS=1: every platform must run)"
    exit 1
  fi
  echo "not run: $1"
  exit 77
}

if "$source/scripts/can-run-32-bit"; then
  echo "not run: this kernel runs 32-bit code, so the i686 suites run natively (windows_i686_*)"
  exit 77
fi
case $emulator in
qemu) emulator_tool=qemu-system-x86_64 emulator_package=qemu-system-x86 ;;
bochs) emulator_tool=bochs emulator_package=bochs ;;
*) echo "$0: no emulator $emulator" >&2; exit 2 ;;
esac
for need in "$emulator_tool $emulator_package" "debootstrap debootstrap" "busybox busybox-static" "xorriso xorriso" "unshare util-linux"; do
  command -v "${need%% *}" >/dev/null || not_run "${need%% *} is not installed (package ${need#* }; make setup installs it)"
done
[ "$(id -u)" -eq 0 ] || not_run "the emulated machine is built with debootstrap and chroot, which need root"
for program in build-windows-i686/cerchio.exe build-windows-i686/fault_program.exe build-windows/cerchio.exe; do
  [ -f "$source/$program" ] || not_run "$program is not built (make build-windows)"
done

# The Wine sessions of the suites, each started in the folder the build gives it.
i686_run="$build/tests/windows/windows_i686/wine_run"
x86_64_run="$build/tests/windows/windows/wine_run"
rows_i686="$build/tests/windows/windows_i686_faults_tests --program=$source/build-windows-i686/fault_program.exe --launcher=$i686_run"
cases_i686="$build/tests/windows/windows_i686_e2e_tests --program=$source/build-windows-i686/cerchio.exe --launcher=$i686_run"
cases_x86_64="$build/tests/windows/windows_e2e_tests --program=$source/build-windows/cerchio.exe --launcher=$x86_64_run"
# The trap rows and the overflow points: the fault program's floating-point rows with the mode line
# it writes first, and the dialogue's nine overflow points.
deferred_rows="Rows/WineFaults.EndsAsItsRowSays/floating_point_*:Rows/WineFaults.EndsAsItsRowSays/x87_*"
deferred_cases="Wine.OverflowPointsEndWith205WhereTheStatementsStand"

case $emulator in
qemu)
  dist_check="echo 'not run: the win32 zip was not made (make test-dist makes and tests it)'; status=1"
  [ "${CERCHIO_REQUIRE_PLATFORMS:-}" = 1 ] || dist_check="echo 'not run: the win32 zip was not made (make test-dist makes and tests it)'"
  [ ! -f "$source/build-dist/CTestTestfile.cmake" ] ||
    dist_check="ctest --test-dir '$source/build-dist' -R '^dist[.]zip_win32\$' --output-on-failure || status=1"
  # ctest's own records and Wine's prefixes stay in the guest's memory: the first would overwrite
  # the host's, the second are thousands of small files. (Under Bochs, too: its second disk has
  # room for the files it carries, not for a prefix.)
  command="export CERCHIO_REQUIRE_PLATFORMS='${CERCHIO_REQUIRE_PLATFORMS:-}'
for d in '$build/Testing' '$source/build-dist/Testing' '$build/tests/windows/windows_i686/wine' '$build/tests/windows/windows/wine'; do
  [ -d \"\$(dirname \"\$d\")\" ] && mkdir -p \"\$d\" && mount -t tmpfs tmpfs \"\$d\"
done
status=0
ctest --test-dir '$build' -L '^windows-i686\$' --output-on-failure || status=1
$dist_check
echo 'The x86-64 program through Wine'\''s 64-bit loader, with wine32 installed beside it:'
$cases_x86_64 --gtest_filter='Wine.*:-$deferred_cases' || status=1
exit \$status"
  exec "$source/scripts/x86-guest" run --seconds 3000 "$source" "$command"
  ;;
bochs)
  # The expected reports name the dialogue's statements by their lines in its source.
  files="${rows_i686%% *} ${cases_i686%% *} $i686_run build-windows-i686/cerchio.exe build-windows-i686/fault_program.exe
scripts/wine-session scripts/can-run-32-bit app/cerchio.cpp"
  files=$(for f in $files; do echo "${f#"$source"/}"; done)
  command="export CERCHIO_REQUIRE_PLATFORMS='${CERCHIO_REQUIRE_PLATFORMS:-}'
mkdir -p '$build/tests/windows/windows_i686/wine' && mount -t tmpfs tmpfs '$build/tests/windows/windows_i686/wine'
status=0
$rows_i686 --gtest_filter='$deferred_rows' || status=1
$cases_i686 --gtest_filter='$deferred_cases' || status=1
exit \$status"
  exec "$source/scripts/x86-guest" run --bochs --seconds 1500 --files "$files" "$source" "$command"
  ;;
esac
