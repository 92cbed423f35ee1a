#!/bin/sh
# A Debian package of dist/ as a user meets it:
#   dist_deb.sh DIST_DIR amd64   installed with dpkg into a temporary root, run there, removed;
#   dist_deb.sh DIST_DIR arm64   (or riscv64, s390x) unpacked and run under qemu's user-mode
#                                emulator for its processor, with the cross C library as root.
# Both: the fields, the dependencies worked out for the architecture, the files, the license and
# both changelogs of the package's version, the md5sums, lintian's verdict (nothing but the
# overrides the package ships, each with its reason), the program's hardening, the manual page of
# the package's upstream version, and the program through pipes (exact bytes, 106 and the source line).
set -eu
dist=$1
arch=$2
here=$(dirname "$0")
. "$here/run_dialogue.sh"
. "$here/release_contact.sh"

deb=$(ls "$dist"/cerchio_*_"$arch".deb 2>/dev/null || true)
[ -f "$deb" ] || { echo "FAIL: no cerchio_*_$arch.deb in $dist (make dist)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo "package: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = cerchio ] || { echo "FAIL: package name $(field Package)"; exit 1; }
[ "$(field Architecture)" = "$arch" ] || { echo "FAIL: architecture $(field Architecture)"; exit 1; }
version=$(field Version)
case $(basename "$deb") in
"cerchio_${version}_$arch.deb") ;;
*) echo "FAIL: $(basename "$deb") is not named after its version $version"; exit 1 ;;
esac
for name in Maintainer Section Description Installed-Size; do
  [ -n "$(field $name)" ] || { echo "FAIL: empty field $name"; exit 1; }
done
maintainer=$(release_contact Maintainer)
homepage=$(release_contact Homepage)
bugs=$(release_contact Bugs)
echo "Maintainer: $(field Maintainer); Homepage: $(field Homepage)"
[ "$(field Maintainer)" = "$maintainer" ] && [ "$(field Homepage)" = "$homepage" ] ||
  { echo "FAIL: Maintainer or Homepage is not cmake/contact.cmake's"; exit 1; }
depends=$(field Depends)
echo "Depends: $depends"
# The program needs the C library alone and opens nothing at run time.
echo "$depends" | grep -Eqx 'libc6 \(>= [0-9.]+\)' || { echo "FAIL: Depends is not the C library alone"; exit 1; }
case $depends in *:*) echo "FAIL: an architecture-qualified dependency"; exit 1 ;; esac
[ -z "$(field Recommends)$(field Suggests)" ] || { echo "FAIL: the package recommends or suggests more"; exit 1; }

dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' >"$tmp/contents"
for entry in '-rwxr-xr-x root/root ./usr/bin/cerchio' \
             '-rw-r--r-- root/root ./usr/share/man/man1/cerchio.1.gz' \
             '-rw-r--r-- root/root ./usr/share/doc/cerchio/changelog.gz' \
             '-rw-r--r-- root/root ./usr/share/doc/cerchio/changelog.Debian.gz' \
             '-rw-r--r-- root/root ./usr/share/doc/cerchio/copyright' \
             '-rw-r--r-- root/root ./usr/share/lintian/overrides/cerchio'; do
  grep -qxF -- "$entry" "$tmp/contents" || { echo "FAIL: the package lacks $entry"; cat "$tmp/contents"; exit 1; }
done

. "$here/check_deb_metadata.sh"
check_deb_metadata "$deb" "$tmp/meta" "$here/../../LICENSE" || exit 1

if [ "$arch" = amd64 ]; then
  # A root of its own with an empty package database: dpkg installs, lists and removes there.
  root=$tmp/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  : >"$root/var/lib/dpkg/status"
  dpkg_root() { dpkg --root="$root" --log=/dev/null --force-not-root --force-depends "$@"; }
  dpkg_root -i "$deb" >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; echo "FAIL: dpkg -i"; exit 1; }
  status=$(dpkg-query --root="$root" -W -f='${Status} ${Version}' cerchio)
  echo "dpkg --root: $status"
  [ "$status" = "install ok installed $version" ] || { echo "FAIL: not installed"; exit 1; }
  program=$root/usr/bin/cerchio
  page=$root/usr/share/man/man1/cerchio.1.gz
  set -- "$program"
else
  multiarch=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH)
  qemu=qemu-${multiarch%%-*}
  command -v "$qemu" >/dev/null || { echo "FAIL: $qemu is not installed"; exit 1; }
  root=$tmp/root
  dpkg-deb -x "$deb" "$root"
  program=$root/usr/bin/cerchio
  page=$root/usr/share/man/man1/cerchio.1.gz
  set -- "$qemu" -L "/usr/$multiarch" "$program"
fi
file -b "$program" | sed 's/BuildID\[sha1\]=[0-9a-f]*, //'
file -b "$program" | grep -q 'with debug_info, not stripped' || { echo "FAIL: the program is stripped"; exit 1; }
heading=$(zcat "$page" | head -1)
echo "manual page: $heading"
# The page is of the upstream release the package holds (the version without its Debian revision).
echo "$heading" | grep -qF "\"cerchio ${version%-*}\"" ||
  { echo "FAIL: the manual page is not of version ${version%-*}"; exit 1; }
zcat "$page" | grep -qxF "Report bugs to $bugs." && zcat "$page" | grep -qF "home page is $homepage" ||
  { echo "FAIL: the manual page does not give the bug address $bugs and the home page $homepage"; exit 1; }
grep -qxF "Upstream-Contact: $bugs" "$tmp/meta/root/usr/share/doc/cerchio/copyright" ||
  { echo "FAIL: copyright does not name $bugs as Upstream-Contact"; exit 1; }
zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww >/dev/null 2>"$tmp/groff.log"
[ ! -s "$tmp/groff.log" ] || { cat "$tmp/groff.log"; echo "FAIL: groff warns about the manual page"; exit 1; }

run_dialogue "$tmp" "$@"

if [ "$arch" = amd64 ]; then
  dpkg_root -r cerchio >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; echo "FAIL: dpkg -r"; exit 1; }
  [ ! -e "$program" ] && [ ! -e "$page" ] || { echo "FAIL: dpkg -r left the program or its page"; exit 1; }
  echo "dpkg --root -r: removed"
fi
echo "package $(basename "$deb") passes"
