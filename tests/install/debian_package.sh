#!/bin/sh
# Makes the Debian package with CPack, checks its fields and contents, unpacks it into a
# temporary root (nothing is installed into the system) and runs the unpacked program.
set -eu
build=$1
here=$(dirname "$0")
. "$here/run_dialogue.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }
deb=$(ls "$tmp"/pkg/cerchio_*.deb)
[ -f "$deb" ] || { echo "FAIL: no package made"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = cerchio ] || { echo "FAIL: package name"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libdw1 libc6; do
  echo "$depends" | grep -Eq "(^|, )$lib( |,|$)" ||
    { echo "FAIL: Depends lacks $lib"; exit 1; }
done
for field in Version Maintainer Section Description Architecture; do
  [ -n "$(dpkg-deb -f "$deb" $field)" ] || { echo "FAIL: empty field $field"; exit 1; }
done

dpkg-deb -x "$deb" "$tmp/root"
[ -x "$tmp/root/usr/bin/cerchio" ] || { echo "FAIL: no usr/bin/cerchio in the package"; exit 1; }
[ -f "$tmp/root/usr/share/man/man1/cerchio.1" ] || { echo "FAIL: no manual page in the package"; exit 1; }

run_dialogue "$tmp/root/usr/bin/cerchio" "$tmp"
echo "package $(basename "$deb") passes"
