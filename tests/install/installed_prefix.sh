#!/bin/sh
# Installs the build into a fresh prefix with `cmake --install` and checks what lands there:
# the program, which runs the dialogue, and the manual page, which renders without warnings.
set -eu
build=$1
here=$(dirname "$0")
. "$here/run_dialogue.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" ||
  { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
[ -x "$prefix/bin/cerchio" ] || { echo "FAIL: no $prefix/bin/cerchio"; exit 1; }
page=$prefix/share/man/man1/cerchio.1
[ -f "$page" ] || { echo "FAIL: no $page"; exit 1; }

LC_ALL=C.UTF-8 groff -man -Tutf8 -ww "$page" >"$tmp/page.txt" 2>"$tmp/page.err"
if [ -s "$tmp/page.err" ]; then
  echo "FAIL: groff warns about the manual page:"; cat "$tmp/page.err"; exit 1
fi
# The rendered page holds the sections and the dialogue's texts (overstriking removed).
sed 's/.\x08//g' "$tmp/page.txt" >"$tmp/page.plain"
for text in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' 'Inserisci il raggio del cerchio:' \
            'Effettuare un calcolo con un nuovo raggio ?' 'Runtime error'; do
  grep -q "$text" "$tmp/page.plain" || { echo "FAIL: the rendered page lacks '$text'"; exit 1; }
done

run_dialogue "$tmp" "$prefix/bin/cerchio"
echo "installed under $prefix: program and manual page pass"
