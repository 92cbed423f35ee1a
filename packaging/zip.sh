#!/bin/sh
# Makes the zip of one Windows build into OUT_DIR and prints its path:
#   packaging/zip.sh WINDOWS_BUILD_DIR TEXTS_BUILD_DIR win64|win32 OUT_DIR
# In one folder cerchio-<version>-<name>: the executable as built (its debug information kept for
# the report's source lines), README.txt, the read-me and the manual for Windows in one text
# (packaging/README-windows.roff, configured in TEXTS_BUILD_DIR, a Linux build of the same
# sources), and the license (LICENSE.txt, the project's LICENSE). Both texts are plain ASCII with
# CR LF line ends, as the console's `type` and Notepad show them whatever the code page.
# Members in a fixed order, dated SOURCE_DATE_EPOCH in UTC, without extra attributes.
set -eu
exe=$(cd "$1" && pwd)/cerchio.exe
texts=$(cd "$2" && pwd)/packaging
name=$3
out=$4
: "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH must be set (scripts/dist sets it from the last commit)}"
[ -f "$exe" ] || { echo "zip.sh: $exe is not built" >&2; exit 1; }
readme=$texts/README-windows.roff
[ -f "$readme" ] || { echo "zip.sh: $readme is missing (configure $2 first)" >&2; exit 1; }
version=$(cmake -P "$(dirname "$0")/../cmake/version.cmake" | cut -d' ' -f1)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=cerchio-$version-$name
mkdir "$work/$folder"
cp "$exe" "$work/$folder/cerchio.exe"
# One long page without running header or footer (the read-me's own macros), no hyphenation, no
# bold or underline; the blank lines around the text dropped.
groff -man-old -Tascii -P-cbou -rcR=1 -rHY=0 -ww "$readme" 2>"$work/groff.log" |
  sed '/./,$!d' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$work/README.txt"
if [ -s "$work/groff.log" ]; then cat "$work/groff.log" >&2; exit 1; fi
for text in "$work/README.txt" "$(dirname "$0")/../LICENSE"; do
  if LC_ALL=C grep -n '[^ -~]' "$text" >&2; then echo "zip.sh: $text is not plain ASCII" >&2; exit 1; fi
done
sed 's/$/\r/' "$work/README.txt" >"$work/$folder/README.txt"
sed 's/$/\r/' "$(dirname "$0")/../LICENSE" >"$work/$folder/LICENSE.txt"
chmod 0755 "$work/$folder" "$work/$folder/cerchio.exe"
chmod 0644 "$work/$folder/README.txt" "$work/$folder/LICENSE.txt"
touch -d "@$SOURCE_DATE_EPOCH" "$work/$folder"/*

mkdir -p "$out"
zip=$(cd "$out" && pwd)/$folder.zip
rm -f "$zip"
(cd "$work" && TZ=UTC0 zip -q -X -D -9 "$zip" "$folder/LICENSE.txt" "$folder/README.txt" "$folder/cerchio.exe")
echo "$out/$folder.zip"
