#!/bin/sh
# Two builds of one release give the same bytes. The second build is made elsewhere, with
# `scripts/dist --fresh` (the programs alone, no compiler cache), from
#   clone     a clone of the checkout's commit at another path;
#   archive   the release's source archive (dist/cerchio-<version>.tar.gz) unpacked at another
#             path, where git answers nothing (a `git` that fails comes first on PATH), as a user
#             builds a downloaded release;
#   export    the commit exported by `git archive` (what a forge's "source code" download holds:
#             no .git, no MANIFEST) unpacked at another path, where git answers nothing either;
# and its programs (one per processor and system) and the files of its SHA256SUMS (the source
# archive and the release packages) are compared with this checkout's build and dist/.
#   reproducible.sh SOURCE_DIR DIST_DIR clone|archive|export
set -eu
source=$(cd "$1" && pwd)
dist=$(cd "$2" && pwd)
from=$3
[ -f "$dist/SHA256SUMS" ] || { echo "FAIL: no $dist/SHA256SUMS (make dist)"; exit 1; }
tmp=$(mktemp -d /tmp/cerchio-second-build-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
# A second build of the commit (clone, export) would not have the checkout's uncommitted changes.
committed() {
  [ -n "$(git -C "$source" status --porcelain)" ] || return 0
  echo "FAIL: $source has changes that are not committed; the $1, of the commit, would not have them:"
  git -C "$source" status --short | head -20
  exit 1
}
# A build that must not ask git (archive, export): a `git` that fails comes first on PATH.
without_git() {
  mkdir "$tmp/no-git"
  printf '#!/bin/sh\necho "git: not available to this build" >&2\nexit 127\n' >"$tmp/no-git/git"
  chmod +x "$tmp/no-git/git"
  PATH=$tmp/no-git:$PATH
}
case $from in
clone)
  committed "second build"
  commit=$(git -C "$source" rev-parse HEAD)
  second=$tmp/elsewhere/cerchio
  git clone -q --no-checkout "$source" "$second"
  git -C "$second" checkout -q "$commit"
  echo "second build: $second (commit $commit)"
  ;;
archive)
  archive=$(ls "$dist"/cerchio-*.tar.gz 2>/dev/null || true)
  [ -f "$archive" ] || { echo "FAIL: no source archive cerchio-*.tar.gz in $dist"; exit 1; }
  mkdir -p "$tmp/elsewhere"
  tar -xzf "$archive" -C "$tmp/elsewhere"
  second=$tmp/elsewhere/$(basename "$archive" .tar.gz)
  [ -f "$second/MANIFEST" ] || { echo "FAIL: $(basename "$archive") does not unpack into $(basename "$second")/"; exit 1; }
  without_git
  echo "second build: $second (unpacked from $(basename "$archive"), without git)"
  ;;
export)
  committed export
  commit=$(git -C "$source" rev-parse HEAD)
  mkdir -p "$tmp/elsewhere"
  git -C "$source" archive --format=tar --prefix=cerchio-export/ "$commit" | tar -xf - -C "$tmp/elsewhere"
  second=$tmp/elsewhere/cerchio-export
  [ ! -e "$second/.git" ] && [ ! -e "$second/MANIFEST" ] || { echo "FAIL: the export holds .git or MANIFEST"; exit 1; }
  without_git
  echo "second build: $second (git archive of commit $commit, without git)"
  ;;
*) echo "usage: $0 SOURCE_DIR DIST_DIR clone|archive|export" >&2; exit 2 ;;
esac
echo "first build:  $source"
start=$(date +%s)
if ! (cd "$second" && scripts/dist --fresh) >"$tmp/dist.log" 2>&1; then
  cat "$tmp/dist.log"; echo "FAIL: the second build"; exit 1
fi
echo "second build and packages: $(($(date +%s) - start)) s"

digest() { if [ -f "$1" ]; then sha256sum "$1" | cut -d' ' -f1; else echo missing; fi; }
differ=0 compared=0
printf '%-30s %-64s %-64s\n' file "first build" "second build"
for file in build/cerchio build-aarch64/cerchio build-riscv64/cerchio build-s390x/cerchio build-windows/cerchio.exe build-windows-i686/cerchio.exe \
            $(cut -d' ' -f3 "$dist/SHA256SUMS" | sed 's|^|dist/|') dist/SHA256SUMS; do
  case $file in dist/*) first=$dist/${file#dist/} ;; *) first=$source/$file ;; esac
  a=$(digest "$first") b=$(digest "$second/$file")
  mark="" compared=$((compared + 1))
  [ "$a" = "$b" ] && [ "$a" != missing ] || { mark=" DIFFERENT"; differ=$((differ + 1)); }
  printf '%-30s %-64s %-64s%s\n' "$file" "$a" "$b" "$mark"
done
if [ "$differ" -ne 0 ]; then echo "FAIL: $differ of $compared files differ between the two builds"; exit 1; fi
echo "the $compared files are the same bytes in both builds"
