#!/bin/sh
# Two builds of one commit give the same bytes: clones the checkout's commit to another path,
# builds there with `scripts/dist --fresh` (the four programs alone, no compiler cache) and
# compares the four programs and the four packages with this checkout's build and dist/.
#   reproducible.sh SOURCE_DIR DIST_DIR
set -eu
source=$(cd "$1" && pwd)
dist=$(cd "$2" && pwd)
[ -f "$dist/SHA256SUMS" ] || { echo "FAIL: no $dist/SHA256SUMS (make dist)"; exit 1; }
if [ -n "$(git -C "$source" status --porcelain)" ]; then
  echo "FAIL: $source has changes that are not committed; the second build, from the commit, would not have them:"
  git -C "$source" status --short | head -20
  exit 1
fi
commit=$(git -C "$source" rev-parse HEAD)
tmp=$(mktemp -d /tmp/cerchio-second-build-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
second=$tmp/elsewhere/cerchio
git clone -q --no-checkout "$source" "$second"
git -C "$second" checkout -q "$commit"
echo "first build:  $source"
echo "second build: $second (commit $commit)"
start=$(date +%s)
if ! (cd "$second" && scripts/dist --fresh) >"$tmp/dist.log" 2>&1; then
  cat "$tmp/dist.log"; echo "FAIL: the second build"; exit 1
fi
echo "second build and packages: $(($(date +%s) - start)) s"

digest() { if [ -f "$1" ]; then sha256sum "$1" | cut -d' ' -f1; else echo missing; fi; }
differ=0 compared=0
printf '%-30s %-64s %-64s\n' file "first build" "second build"
for file in build/cerchio build-aarch64/cerchio build-windows/cerchio.exe build-windows-i686/cerchio.exe \
            $(cut -d' ' -f3 "$dist/SHA256SUMS" | sed 's|^|dist/|'); do
  case $file in dist/*) first=$dist/${file#dist/} ;; *) first=$source/$file ;; esac
  a=$(digest "$first") b=$(digest "$second/$file")
  mark="" compared=$((compared + 1))
  [ "$a" = "$b" ] && [ "$a" != missing ] || { mark=" DIFFERENT"; differ=$((differ + 1)); }
  printf '%-30s %-64s %-64s%s\n' "$file" "$a" "$b" "$mark"
done
if [ "$differ" -ne 0 ]; then echo "FAIL: $differ of $compared files differ between the two builds"; exit 1; fi
echo "the $compared files are the same bytes in both builds"
