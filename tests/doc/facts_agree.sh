#!/bin/sh
# The README and the texts built from doc/ (the manual page, the Windows read-me) state the same
# facts where they state them twice: the same numbers in the exit statuses, the same addr2line
# command for a report's address.
#   facts_agree.sh SOURCE_DIR
set -eu
top=$1
failed=0
numbers() { grep -o '[0-9][0-9]*' | sort -nu | tr '\n' ' '; }
manual=$(numbers <"$top/doc/common/exit-status.roff")
readme=$(sed -n '/^## Exit statuses$/,/^## /p' "$top/README.md" | numbers)
echo "exit statuses, the manual page and the Windows read-me: $manual"
echo "exit statuses, README.md:                              $readme"
[ "$manual" = "$readme" ] || { echo "FAIL: the exit statuses differ"; failed=1; }

advice='addr2line -f -i -C -e'
for file in README.md doc/cerchio.1 packaging/README-windows.roff; do
  found=$(sed 's/\\-/-/g' "$top/$file" | grep -c -- "$advice" || true)
  echo "$file: $found lines with \"$advice\""
  [ "$found" -gt 0 ] || { echo "FAIL: $file does not advise \"$advice\""; failed=1; }
  if sed 's/\\-/-/g' "$top/$file" | grep -- 'addr2line -e' >/dev/null; then
    echo "FAIL: $file still advises addr2line -e alone"; failed=1
  fi
done
exit $failed
