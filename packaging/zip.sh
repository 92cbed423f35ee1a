#!/bin/sh
# Makes the zip of one Windows build into OUT_DIR and prints its path:
#   packaging/zip.sh WINDOWS_BUILD_DIR TEXTS_BUILD_DIR win64|win32 OUT_DIR
# In one folder cerchio-<version>-<name>: the executable as built (its debug information kept for
# the report's source lines), the manual page rendered as plain text and the read-me, both
# configured in TEXTS_BUILD_DIR (a Linux build of the same sources), and the license (LICENSE.txt,
# the project's LICENSE), all three given CR LF line ends.
# Members in a fixed order, dated SOURCE_DATE_EPOCH in UTC, without extra attributes.
set -eu
exe=$(cd "$1" && pwd)/cerchio.exe
texts=$(cd "$2" && pwd)/packaging
name=$3
out=$4
: "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH must be set (scripts/dist sets it from the last commit)}"
[ -f "$exe" ] || { echo "zip.sh: $exe is not built" >&2; exit 1; }
[ -f "$texts/cerchio.1" ] || { echo "zip.sh: $texts/cerchio.1 is missing (configure $2 first)" >&2; exit 1; }
version=$(cmake -P "$(dirname "$0")/../cmake/version.cmake" | cut -d' ' -f1)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=cerchio-$version-$name
mkdir "$work/$folder"
cp "$exe" "$work/$folder/cerchio.exe"
# Plain text in UTF-8 (the page writes pi and the multiplication sign): no bold, underline or
# overstriking.
LC_ALL=C.UTF-8 groff -man -Tutf8 -P-c -P-b -P-o -P-u -ww "$texts/cerchio.1" 2>"$work/groff.log" |
  sed 's/$/\r/' >"$work/$folder/cerchio.txt"
if [ -s "$work/groff.log" ]; then cat "$work/groff.log" >&2; exit 1; fi
sed 's/$/\r/' "$texts/README.txt" >"$work/$folder/README.txt"
sed 's/$/\r/' "$(dirname "$0")/../LICENSE" >"$work/$folder/LICENSE.txt"
chmod 0755 "$work/$folder" "$work/$folder/cerchio.exe"
chmod 0644 "$work/$folder/cerchio.txt" "$work/$folder/README.txt" "$work/$folder/LICENSE.txt"
touch -d "@$SOURCE_DATE_EPOCH" "$work/$folder"/*

mkdir -p "$out"
zip=$(cd "$out" && pwd)/$folder.zip
rm -f "$zip"
(cd "$work" && TZ=UTC0 zip -q -X -D -9 "$zip" "$folder/LICENSE.txt" "$folder/README.txt" "$folder/cerchio.exe" \
  "$folder/cerchio.txt")
echo "$out/$folder.zip"
