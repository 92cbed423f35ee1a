#!/bin/sh
# Makes the release's source archive, cerchio-<version>.tar.gz, into OUT_DIR and prints its path:
#   packaging/source-archive.sh OUT_DIR
# It holds the sources of the commit in one folder cerchio-<version>, with MANIFEST, the list of
# its files. In a git checkout the files are those git tracks; in a tree unpacked from the archive,
# without git, those MANIFEST lists, so that the archive made there is the same bytes again; in a
# forge's download of a commit (an export made by `git archive`: no .git, no MANIFEST), every file
# of the tree but those .gitignore names, which are the build's own, so the archive is the same
# bytes as from a clone of that commit.
# Members in name order, every one dated SOURCE_DATE_EPOCH and owned by root, modes 0644 or 0755.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd -P)
out=$1
: "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH must be set (scripts/dist sets it from CHANGELOG)}"
version=$(cmake -P "$top/cmake/version.cmake" | cut -d' ' -f1)
folder=cerchio-$version

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Whether .gitignore names FILE (a path from the top): a pattern "/NAME/" names what lies under
# a folder NAME of the top, a pattern without "/" any file of that name.
ignored() {
  [ -f "$top/.gitignore" ] || return 1
  while IFS= read -r pattern; do
    case $pattern in
    '' | '#'*) ;;
    /*/) case $1 in ${pattern#/}*) return 0 ;; esac ;;
    */*) echo "source-archive.sh: .gitignore's pattern $pattern is not understood here" >&2; exit 1 ;;
    *) case ${1##*/} in $pattern) return 0 ;; esac ;;
    esac
  done <"$top/.gitignore"
  return 1
}
if command -v git >/dev/null 2>&1 && [ "$(git -C "$top" rev-parse --show-toplevel 2>/dev/null)" = "$top" ]; then
  (cd "$top" && git -c core.quotepath=off ls-files && echo MANIFEST) | LC_ALL=C sort -u >"$work/files"
elif [ -f "$top/MANIFEST" ]; then
  LC_ALL=C sort -u "$top/MANIFEST" >"$work/files"
else
  echo "source-archive.sh: no git checkout and no MANIFEST: the files of $top but those .gitignore names" >&2
  (cd "$top" && find . -path ./.git -prune -o \( -type f -o -type l \) -print | sed 's|^\./||' |
     while IFS= read -r file; do ignored "$file" || echo "$file"; done
   echo MANIFEST) | LC_ALL=C sort -u >"$work/files"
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
