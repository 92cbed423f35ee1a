# Sourced by dist_deb.sh. check_deb_metadata DEB DIR LICENSE: what Debian's tools and a Debian
# user expect of the package, checked in DIR (made here):
#   - copyright in the machine-readable format, its license text that of LICENSE;
#   - changelog.Debian.gz parsed by dpkg-parsechangelog: the package's version, of the upstream
#     release that changelog.gz begins with, and the date of that release;
#   - DEBIAN/md5sums lists every file of the package, with its digest;
#   - lintian --pedantic, information and experimental tags included, says nothing, and each
#     override the package ships has its reason in a comment above it and is used (a wildcard one,
#     for a class of chance findings, may go unused);
#   - the program is hardened: position-independent, relocations read-only and bound at start-up,
#     stack protector.
check_deb_metadata() {
  deb=$1
  dir=$2
  license=$3
  mkdir -p "$dir"
  dpkg-deb -R "$deb" "$dir/root"
  version=$(dpkg-deb -f "$deb" Version)
  check_copyright "$dir/root/usr/share/doc/cerchio/copyright" "$license" "$dir" &&
    check_changelogs "$dir/root/usr/share/doc/cerchio" "$version" "$dir" &&
    check_md5sums "$dir/root" "$dir" &&
    check_lintian "$deb" "$dir/root/usr/share/lintian/overrides/cerchio" "$dir" &&
    check_hardening "$dir/root/usr/bin/cerchio" "$dir"
}

check_copyright() {
  copyright=$1
  format='Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
  [ "$(sed -n 1p "$copyright")" = "$format" ] ||
    { echo "FAIL: copyright is not in the machine-readable format"; return 1; }
  grep -qx 'Copyright: [0-9]* the cerchio authors' "$copyright" &&
    grep -qx 'License: Expat' "$copyright" ||
    { echo "FAIL: copyright names neither the cerchio authors nor Expat (MIT)"; cat "$copyright"; return 1; }
  # The stand-alone License paragraph, its continuation lines back to plain text.
  sed -n '/^License: Expat$/,$p' "$copyright" | sed -n '/^ /p' | sed 's/^ //; s/^\.$//' >"$3/license.text"
  sed '1,/^Copyright (c) /d' "$2" | sed '/./,$!d' >"$3/license.expected"
  if ! cmp -s "$3/license.expected" "$3/license.text"; then
    echo "FAIL: the license text in copyright is not LICENSE's"
    diff "$3/license.expected" "$3/license.text"
    return 1
  fi
  echo "copyright: machine-readable, Expat (MIT), the text of LICENSE"
}

check_changelogs() {
  doc=$1
  version=$2
  zcat "$doc/changelog.Debian.gz" >"$3/changelog.Debian"
  debian_version=$(dpkg-parsechangelog -l "$3/changelog.Debian" -S Version 2>"$3/parse.log")
  debian_date=$(dpkg-parsechangelog -l "$3/changelog.Debian" -S Timestamp 2>>"$3/parse.log")
  [ ! -s "$3/parse.log" ] || { cat "$3/parse.log"; echo "FAIL: dpkg-parsechangelog warns"; return 1; }
  head=$(zcat "$doc/changelog.gz" | head -1)
  upstream_version=$(echo "$head" | sed -n 's/^cerchio \([0-9.]*\) ([0-9-]*)$/\1/p')
  upstream_date=$(echo "$head" | sed -n 's/^cerchio [0-9.]* (\([0-9-]*\))$/\1/p')
  echo "changelog.gz: $head"
  echo "changelog.Debian.gz: $debian_version, $(date -u -R -d "@$debian_date")"
  [ "$debian_version" = "$version" ] ||
    { echo "FAIL: changelog.Debian.gz is of version $debian_version"; return 1; }
  [ "${version%-*}" = "$upstream_version" ] ||
    { echo "FAIL: the package's upstream version is not changelog.gz's $upstream_version"; return 1; }
  [ "$debian_date" = "$(date -u -d "$upstream_date" +%s)" ] ||
    { echo "FAIL: changelog.Debian.gz is not dated like the upstream release ($upstream_date)"; return 1; }
}

check_md5sums() {
  root=$1
  (cd "$root" && find . -path ./DEBIAN -prune -o -type f -print | sed 's|^\./||' | LC_ALL=C sort) >"$2/files"
  awk '{ print $2 }' "$root/DEBIAN/md5sums" | LC_ALL=C sort >"$2/listed"
  cmp -s "$2/files" "$2/listed" ||
    { echo "FAIL: md5sums does not list the package's files"; diff "$2/files" "$2/listed"; return 1; }
  (cd "$root" && md5sum --quiet -c DEBIAN/md5sums) || { echo "FAIL: md5sums"; return 1; }
  echo "md5sums: the $(wc -l <"$2/files") files, digests match"
}

check_lintian() {
  deb=$1
  overrides=$2
  command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (make dist installs it)"; return 1; }
  # Every override follows a comment that gives its reason.
  awk '/^#/ { reason = 1; next } /^$/ { reason = 0; next } !reason { print; bad = 1 } END { exit bad }' \
    "$overrides" >"$3/unexplained" ||
    { echo "FAIL: overrides without a reason:"; cat "$3/unexplained"; return 1; }
  # Overridden tags are shown (O:, with their reasons as N:), so lintian is told to fail on none:
  # what decides is that it shows no other tag.
  lintian --pedantic --display-info --display-experimental --show-overrides --fail-on none "$deb" \
    >"$3/lintian" 2>"$3/lintian.err" ||
    { cat "$3/lintian" "$3/lintian.err"; echo "FAIL: lintian"; return 1; }
  # The one wildcard override, of chance words in the debug information, may go unused: the bytes
  # that spell them move with every change of the code.
  grep -v '^[ON]: ' "$3/lintian" |
    grep -v '^I: cerchio: unused-override spelling-error-in-binary \* ' >"$3/lintian.tags" || true
  if [ -s "$3/lintian.tags" ]; then
    cat "$3/lintian.tags"; echo "FAIL: lintian --pedantic reports tags that the package does not override"
    return 1
  fi
  grep -v '^#' "$overrides" | grep . | sed 's/^cerchio: //' >"$3/override.tags"
  while IFS= read -r tag; do
    case $tag in
      *' *') continue ;;  # a class of chance findings (its reason says so), which a build may not show
    esac
    grep -qxF "O: cerchio: $tag" "$3/lintian" || { echo "FAIL: lintian did not need the override $tag"; return 1; }
  done <"$3/override.tags"
  echo "lintian --pedantic: nothing but the $(wc -l <"$3/override.tags") overrides:"
  sed 's/^/  O: /' "$3/override.tags"
}

check_hardening() {
  readelf -hdlW --dyn-syms "$1" >"$2/readelf"
  missing=""
  grep -q 'Type: *DYN (Position-Independent Executable file)' "$2/readelf" || missing="$missing PIE"
  grep -q '(FLAGS_1) *Flags: NOW PIE' "$2/readelf" || missing="$missing bind-now"
  grep -q ' GNU_RELRO ' "$2/readelf" || missing="$missing relro"
  grep -q ' __stack_chk_fail' "$2/readelf" || missing="$missing stack-protector"
  [ -z "$missing" ] || { echo "FAIL: the program is built without:$missing"; return 1; }
  echo "hardening: position-independent, relro, bound at start-up (FLAGS_1 NOW PIE), stack protector"
}
