#!/bin/sh
# A Windows zip of dist/ as a user meets it, unpacked into a temporary folder:
#   dist_zip.sh DIST_DIR win64|win32 SOURCE_DIR
# The members, the texts' CR LF line ends and version, the license, the executable's headers
# (checked statically, as for the build's own executables), then the program through pipes under
# Wine: the x86-64 one through Wine's 64-bit loader itself, never the `wine` wrapper (which starts the
# 32-bit loader wherever wine32 is installed, and that fails on a kernel without 32-bit support);
# the i686 one through the 32-bit loader where the kernel runs 32-bit code, else "not run" (77).
set -eu
dist=$1
name=$2
source=$3
here=$(dirname "$0")
. "$here/run_dialogue.sh"
. "$here/release_contact.sh"

zip=$(ls "$dist"/cerchio-*-"$name".zip 2>/dev/null || true)
[ -f "$zip" ] || { echo "FAIL: no cerchio-*-$name.zip in $dist (make dist)"; exit 1; }
version=$(cmake -P "$source/cmake/version.cmake" | cut -d' ' -f1)
folder=cerchio-$version-$name
[ "$(basename "$zip")" = "$folder.zip" ] || { echo "FAIL: $(basename "$zip") is not of version $version"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo "package: $(basename "$zip")"

members=$(unzip -Z1 "$zip" | tr '\n' ' ')
echo "members: $members"
[ "$members" = "$folder/LICENSE.txt $folder/README.txt $folder/cerchio.exe " ] ||
  { echo "FAIL: the zip should hold exactly $folder/LICENSE.txt, README.txt and cerchio.exe"; exit 1; }
unzip -q "$zip" -d "$tmp"
dir=$tmp/$folder
for text in LICENSE.txt README.txt; do
  lines=$(wc -l <"$dir/$text")
  crlf=$(grep -c "$(printf '\r')\$" "$dir/$text" || true)
  other=$(tr -d '\r\n' <"$dir/$text" | LC_ALL=C tr -d ' -~' | wc -c)
  echo "$text: $lines lines, $crlf ending in CR LF, $other bytes other than printable ASCII"
  [ "$lines" -gt 10 ] && [ "$crlf" -eq "$lines" ] || { echo "FAIL: $text does not end every line with CR LF"; exit 1; }
  [ "$other" -eq 0 ] || { echo "FAIL: $text is not plain ASCII"; exit 1; }
done
tr -d '\r' <"$dir/LICENSE.txt" | cmp -s - "$source/LICENSE" || { echo "FAIL: LICENSE.txt is not the text of LICENSE"; exit 1; }
tr -d '\r' <"$dir/README.txt" >"$tmp/readme"
grep -q '^MIT License' "$dir/LICENSE.txt" && grep -q 'MIT License' "$tmp/readme" ||
  { echo "FAIL: LICENSE.txt or README.txt does not name the MIT License"; exit 1; }
head -1 "$tmp/readme" | grep -q "^cerchio $version .* for Windows\$" || { echo "FAIL: README.txt is not of version $version"; exit 1; }
# What a Windows user needs from it, in the words of that user's own tools.
for needed in 'Inserisci il raggio del cerchio:' 'Ctrl-Z at the start of a line, then Enter' 'double-click' \
              'echo %ERRORLEVEL%' '$LASTEXITCODE' '0x00400000' 'addr2line -f -i -C -e cerchio.exe' \
              'is reported at line 12, where addr2line names line 17' '150 to 162' 'gives 152' 'LICENSE.txt'; do
  tr '\n' ' ' <"$tmp/readme" | tr -s ' ' | grep -qF -- "$needed" || { echo "FAIL: README.txt does not say \"$needed\""; exit 1; }
done
# Nothing of the Linux program's own: no paths of a Linux system, no Linux command lines.
if grep -nE '/(usr|dev|etc|bin|tmp|home)/|cat -A|printf |\$ echo \$\?|man cerchio' "$tmp/readme"; then
  echo "FAIL: README.txt speaks of the Linux program"; exit 1
fi
bugs=$(release_contact Bugs)
homepage=$(release_contact Homepage)
grep -qF "Report bugs to $bugs." "$tmp/readme" && grep -qF "$homepage" "$tmp/readme" ||
  { echo "FAIL: README.txt does not give the bug address $bugs and the home page $homepage"; exit 1; }
echo "README.txt: ASCII, CR LF, the Windows program's start, input end, statuses, report and license"

if [ "$name" = win64 ]; then prefix=x86_64-w64-mingw32 static="$dir -" bits=64
else prefix=i686-w64-mingw32 static="- $dir" bits=32; fi
# shellcheck disable=SC2086
sh "$source/tests/windows/check_executables.sh" $static || { echo "FAIL: the executable's headers"; exit 1; }
stamp=$("$prefix-objdump" -p "$dir/cerchio.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
echo "PE time stamp: $stamp"
[ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || { echo "FAIL: the executable carries a time stamp"; exit 1; }
"$prefix-objdump" -h "$dir/cerchio.exe" | grep -q ' \.debug_line ' ||
  { echo "FAIL: the executable has no .debug_line (stripped)"; exit 1; }
echo "debug information: .debug_line present"

# The session's check: 1 when Wine's loader is missing (a failure where CERCHIO_REQUIRE_PLATFORMS=1),
# 2 when this kernel runs no 32-bit code.
. "$source/tests/support/not-run.sh"
session=$source/scripts/wine-session
status=0
why=$("$session" check $bits) || status=$?
[ "$status" -ne 2 ] || not_run_here "$why"
[ "$status" -eq 0 ] || not_run_missing "$why"
trap '"$session" stop $bits "$tmp/wine"; rm -rf "$tmp"' EXIT
"$session" start $bits "$tmp/wine" || { echo "FAIL: the Wine session did not start"; exit 1; }
echo "under Wine: $bits-bit loader"
run_dialogue "$tmp" "$session" run $bits "$tmp/wine" 120 "$dir/cerchio.exe"
echo "package $(basename "$zip") passes"
