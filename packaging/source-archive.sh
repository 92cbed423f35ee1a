#!/bin/sh
# Makes the release's source archive, cerchio-<version>.tar.gz, into OUT_DIR and prints its path:
#   packaging/source-archive.sh OUT_DIR
# It holds the sources of the commit in one folder cerchio-<version>, with MANIFEST, the list of
# its files. In a git checkout the files are those git tracks; in a tree unpacked from the archive,
# without git, those MANIFEST lists, so that the archive made there is the same bytes again.
# Members in name order, every one dated SOURCE_DATE_EPOCH and owned by root, modes 0644 or 0755.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd -P)
out=$1
: "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH must be set (scripts/dist sets it from CHANGELOG)}"
version=$(cmake -P "$top/cmake/version.cmake" | cut -d' ' -f1)
folder=cerchio-$version

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if command -v git >/dev/null 2>&1 && [ "$(git -C "$top" rev-parse --show-toplevel 2>/dev/null)" = "$top" ]; then
  (cd "$top" && git -c core.quotepath=off ls-files && echo MANIFEST) | LC_ALL=C sort -u >"$work/files"
elif [ -f "$top/MANIFEST" ]; then
  LC_ALL=C sort -u "$top/MANIFEST" >"$work/files"
else
  echo "source-archive.sh: $top is neither a git checkout nor an unpacked source archive (no MANIFEST)" >&2
  exit 1
fi

mkdir "$work/$folder"
grep -vx MANIFEST "$work/files" | while IFS= read -r file; do
  [ -f "$top/$file" ] || { echo "source-archive.sh: $file is missing from $top" >&2; exit 1; }
  mkdir -p "$work/$folder/$(dirname "$file")"
  cp -p "$top/$file" "$work/$folder/$file"
done
cp "$work/files" "$work/$folder/MANIFEST"
# Every folder and file, parents before their contents.
(cd "$work" && find "$folder" -print | LC_ALL=C sort) >"$work/members"

mkdir -p "$out"
archive=$(cd "$out" && pwd)/$folder.tar.gz
(cd "$work" && tar --create --format=gnu --no-recursion --files-from=members \
   --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" --mode='u=rwX,go=rX') |
  gzip -9n >"$archive"
echo "$out/$folder.tar.gz"
