#!/bin/sh
# Reads the version resource (VERSIONINFO) back from a Windows executable with icoutils' wrestool
# and holds it to the sources: the product and file version of CHANGELOG's first entry in the fixed
# part and in the strings, the product name, the copyright line of LICENSE with the MIT License,
# the original file name. Prints what it read.
#   version_resource.sh EXE SOURCE_DIR
set -eu
exe=$1
source=$2
version=$(cmake -P "$source/cmake/version.cmake" | cut -d' ' -f1)
copyright=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE" | head -1)
blob=$(mktemp)
trap 'rm -f "$blob" "$blob.strings"' EXIT
wrestool -x --raw --type=16 "$exe" >"$blob"
[ -s "$blob" ] || { echo "no version resource in $exe"; exit 1; }

# The fixed part follows its signature 0xFEEF04BD: the structure's version, then the file and the
# product version, each as two 32-bit words of two 16-bit parts (major.minor, patch.build).
words=$(od -A n -v -t x4 "$blob" | tr -s ' \n' '\n\n' | grep .)
fixed=$(echo "$words" | sed -n '/^feef04bd$/,$p' | sed -n '3,6p' | tr '\n' ' ')
dotted() { printf '%d.%d.%d.%d' $((0x$1 >> 16)) $((0x$1 & 0xffff)) $((0x$2 >> 16)) $((0x$2 & 0xffff)); }
# shellcheck disable=SC2086
set -- $fixed
[ $# -eq 4 ] || { echo "no fixed version information (signature 0xFEEF04BD) in $exe"; exit 1; }
file_version=$(dotted "$1" "$2") product_version=$(dotted "$3" "$4")
echo "  FILEVERSION $file_version, PRODUCTVERSION $product_version"

# The strings are UTF-16, each key followed by its value; the words of lengths and types between
# them decode to single characters, which are left out.
iconv -f UTF-16LE -t UTF-8 "$blob" 2>/dev/null | LC_ALL=C tr -c '[:print:]' '\n' | awk 'length > 1' >"$blob.strings" || true
value() { awk -v key="$1" 'found { print; exit } $0 == key { found = 1 }' "$blob.strings"; }
failed=0
expect() {  # key, expected value
  got=$(value "$1")
  echo "  $1: $got"
  [ "$got" = "$2" ] || { echo "    expected: $2"; failed=1; }
}
expect ProductName cerchio
expect FileVersion "$version"
expect ProductVersion "$version"
expect LegalCopyright "Copyright (c) $copyright, MIT License"
expect OriginalFilename cerchio.exe
expect CompanyName "${copyright#* }"
expect FileDescription "cerchio, the area and the perimeter of a circle"
rm -f "$blob.strings"
for v in "$file_version" "$product_version"; do
  [ "$v" = "$version.0" ] || { echo "  the fixed version $v is not $version.0"; failed=1; }
done
exit $failed
