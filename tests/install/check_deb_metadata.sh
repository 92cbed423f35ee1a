# Sourced by dist_deb.sh. check_deb_metadata DEB DIR LICENSE: what Debian's tools and a Debian user expect
# of the package, checked in DIR (made here):
#   - copyright in the machine-readable format, its license text that of LICENSE;
#   - changelog.Debian.gz parsed by dpkg-parsechangelog: the package's version, of the upstream
#     release that changelog.gz begins with, and the date of that release;
#   - DEBIAN/md5sums lists every file of the package, with its digest;
#   - lintian --pedantic, information and experimental tags included, says nothing, and each
#     override the package ships has its reason in a comment above it and is used;
#   - the program is hardened: position-independent, relocations read-only and bound at start-up,
#     stack protector.
check_deb_metadata() {
  deb=$1
  dir=$2
  license=$3
  mkdir -p "$dir"
  dpkg-deb -R "$deb" "$dir/root"
  doc=$dir/root/usr/share/doc/cerchio
  version=$(dpkg-deb -f "$deb" Version)

  sed -n 1p "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    { echo "FAIL: copyright is not in the machine-readable format"; return 1; }
  grep -qx 'Copyright: [0-9]* the cerchio authors' "$doc/copyright" && grep -qx 'License: Expat' "$doc/copyright" ||
    { echo "FAIL: copyright names neither the cerchio authors nor the Expat (MIT) license"; cat "$doc/copyright"; return 1; }
  # The stand-alone License paragraph, its continuation lines back to plain text.
  sed -n '/^License: Expat$/,$p' "$doc/copyright" | sed -n '/^ /p' | sed 's/^ //; s/^\.$//' >"$dir/license.text"
  sed '1,/^Copyright (c) /d' "$license" | sed '/./,$!d' >"$dir/license.expected"
  if ! cmp -s "$dir/license.expected" "$dir/license.text"; then
    echo "FAIL: the license text in copyright is not LICENSE's"; diff "$dir/license.expected" "$dir/license.text"; return 1
  fi
  echo "copyright: machine-readable, Expat (MIT), the text of LICENSE"

  zcat "$doc/changelog.Debian.gz" >"$dir/changelog.Debian"
  parsed_version=$(dpkg-parsechangelog -l "$dir/changelog.Debian" -S Version 2>"$dir/parse.log")
  parsed_date=$(dpkg-parsechangelog -l "$dir/changelog.Debian" -S Timestamp 2>>"$dir/parse.log")
  [ ! -s "$dir/parse.log" ] || { cat "$dir/parse.log"; echo "FAIL: dpkg-parsechangelog warns"; return 1; }
  upstream_head=$(zcat "$doc/changelog.gz" | head -1)
  upstream_version=$(echo "$upstream_head" | sed -n 's/^cerchio \([0-9.]*\) (\([0-9-]*\))$/\1/p')
  upstream_date=$(echo "$upstream_head" | sed -n 's/^cerchio \([0-9.]*\) (\([0-9-]*\))$/\2/p')
  echo "changelog.gz: $upstream_head; changelog.Debian.gz: $parsed_version, $(date -u -R -d "@$parsed_date")"
  [ "$parsed_version" = "$version" ] || { echo "FAIL: changelog.Debian.gz is of version $parsed_version"; return 1; }
  [ "${version%-*}" = "$upstream_version" ] ||
    { echo "FAIL: the package's upstream version is not changelog.gz's $upstream_version"; return 1; }
  [ "$parsed_date" = "$(date -u -d "$upstream_date" +%s)" ] ||
    { echo "FAIL: changelog.Debian.gz is not dated like the upstream release ($upstream_date)"; return 1; }

  (cd "$dir/root" && find . -path ./DEBIAN -prune -o -type f -print | sed 's|^\./||' | LC_ALL=C sort) >"$dir/files"
  awk '{ print $2 }' "$dir/root/DEBIAN/md5sums" | LC_ALL=C sort >"$dir/listed"
  cmp -s "$dir/files" "$dir/listed" || { echo "FAIL: md5sums does not list the package's files"; diff "$dir/files" "$dir/listed"; return 1; }
  (cd "$dir/root" && md5sum --quiet -c DEBIAN/md5sums) || { echo "FAIL: md5sums"; return 1; }
  echo "md5sums: the $(wc -l <"$dir/files") files, digests match"

  command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (make dist installs it)"; return 1; }
  overrides=$dir/root/usr/share/lintian/overrides/cerchio
  # Every override follows a comment that gives its reason. Overridden tags are shown (O:), so
  # lintian is told to fail on none: what decides is that it shows no other tag.
  awk '/^#/ { reason = 1; next } /^$/ { reason = 0; next } !reason { print; bad = 1 } END { exit bad }' "$overrides" >"$dir/unexplained" ||
    { echo "FAIL: overrides without a reason:"; cat "$dir/unexplained"; return 1; }
  lintian --pedantic --display-info --display-experimental --show-overrides --fail-on none "$deb" >"$dir/lintian" 2>"$dir/lintian.err" ||
    { cat "$dir/lintian" "$dir/lintian.err"; echo "FAIL: lintian"; return 1; }
  grep -v '^[ON]: ' "$dir/lintian" >"$dir/lintian.tags" || true
  if [ -s "$dir/lintian.tags" ]; then
    cat "$dir/lintian.tags"; echo "FAIL: lintian --pedantic reports tags that the package does not override"; return 1
  fi
  grep -v '^#' "$overrides" | grep . | sed 's/^cerchio: //' >"$dir/override.tags"
  while IFS= read -r tag; do
    grep -qxF "O: cerchio: $tag" "$dir/lintian" || { echo "FAIL: lintian did not need the override $tag"; return 1; }
  done <"$dir/override.tags"
  echo "lintian --pedantic: nothing but the $(wc -l <"$dir/override.tags") overrides:"
  sed 's/^/  O: /' "$dir/override.tags"

  program=$dir/root/usr/bin/cerchio
  readelf -hdlW --dyn-syms "$program" >"$dir/readelf"
  hardening=""
  grep -q 'Type: *DYN (Position-Independent Executable file)' "$dir/readelf" || hardening="$hardening PIE"
  grep -q '(FLAGS_1) *Flags: NOW PIE' "$dir/readelf" || hardening="$hardening bind-now"
  grep -q ' GNU_RELRO ' "$dir/readelf" || hardening="$hardening relro"
  grep -q ' __stack_chk_fail' "$dir/readelf" || hardening="$hardening stack-protector"
  [ -z "$hardening" ] || { echo "FAIL: the program is built without:$hardening"; return 1; }
  echo "hardening: position-independent, relro, bound at start-up (FLAGS_1 NOW PIE), stack protector"
}
