#!/bin/sh
# Makes the Debian package of one Linux build into OUT_DIR and prints its path:
#   packaging/deb.sh BUILD_DIR OUT_DIR
# The program goes in as built: the run-time error report reads the dialogue's source lines from
# its debug information, so nothing is stripped, and the package tells lintian so in an override
# (lintian-overrides). The dependencies are worked out from the program for the build's
# architecture by dpkg-shlibdeps, from the libraries its dynamic section lists (the program opens
# no library at run time). Beside the program and its manual page, /usr/share/doc/cerchio holds
# the license in Debian's machine-readable form (copyright, from LICENSE), the upstream CHANGELOG
# (changelog.gz) and the package's own Debian changelog (changelog.Debian.gz), dated like
# CHANGELOG's first entry.
# Every file is dated SOURCE_DATE_EPOCH and owned by root, so one commit gives one package.
set -eu
build=$(cd "$1" && pwd)
out=$2
: "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH must be set (scripts/dist sets it from the last commit)}"
control=$build/packaging/control
[ -f "$control" ] || { echo "deb.sh: $control is missing (configure $build first)" >&2; exit 1; }
arch=$(sed -n 's/^Architecture: //p' "$control")
version=$(sed -n 's/^Version: //p' "$control")
# The C library the program links against: this machine's own for its architecture, the cross
# one under /usr/<multiarch> for any other.
multiarch=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null) ||
  { echo "deb.sh: no package for the architecture $arch" >&2; exit 1; }
if [ "$arch" = "$(dpkg --print-architecture)" ]; then libdir=/usr/lib/$multiarch; else libdir=/usr/$multiarch/lib; fi
[ -d "$libdir" ] || { echo "deb.sh: no C library for $arch at $libdir" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps expects the package tree under debian/<package> beside a debian/control.
root=$work/debian/cerchio
mkdir -p "$work/debian"
: >"$work/debian/control"
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
program=$root/usr/bin/cerchio
[ -x "$program" ] || { echo "deb.sh: the install rules put no usr/bin/cerchio" >&2; exit 1; }
gzip -9n "$root/usr/share/man/man1/cerchio.1"
source=$(dirname "$0")/..
doc=$root/usr/share/doc/cerchio
mkdir -p "$doc" "$root/usr/share/lintian/overrides"
gzip -9n <"$source/CHANGELOG" >"$doc/changelog.gz"
"$(dirname "$0")/debian-copyright.sh" "$source/LICENSE" "$(cat "$build/packaging/upstream-contact")" >"$doc/copyright"
upstream=${version%-*}
{
  echo "cerchio ($version) unstable; urgency=medium"
  echo
  echo "  * Package of the upstream release $upstream (its changes: changelog.gz)."
  echo
  echo " -- $(sed -n 's/^Maintainer: //p' "$control")  $(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")"
} | gzip -9n >"$doc/changelog.Debian.gz"
cp "$(dirname "$0")/lintian-overrides" "$root/usr/share/lintian/overrides/cerchio"

# "libc6:arm64 (>= 2.36)" from a cross C library's shlibs: within an arm64 package it is libc6.
depends=$(cd "$work" && DEB_HOST_ARCH=$arch DEB_HOST_MULTIARCH=$multiarch \
  dpkg-shlibdeps -O -l"$libdir" -e "debian/cerchio/usr/bin/cerchio" 2>"$work/shlibdeps.log" |
  sed -n 's/^shlibs:Depends=//p' | sed "s/:$arch//g") ||
  { cat "$work/shlibdeps.log" >&2; exit 1; }
[ -n "$depends" ] || { cat "$work/shlibdeps.log" >&2; echo "deb.sh: no dependencies found" >&2; exit 1; }

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
size=$(find "$root" -type f ! -path "$root/DEBIAN/*" -printf '%s\n' | awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
{
  sed '/^Description:/,$d' "$control"
  echo "Installed-Size: $size"
  echo "Depends: $depends"
  sed -n '/^Description:/,$p' "$control"
} >"$root/DEBIAN/control"

find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f ! -path "$root/usr/bin/*" -exec chmod 0644 {} +
chmod 0755 "$program"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
mkdir -p "$out"
deb=$out/cerchio_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
