#!/bin/sh
# The page's cases in headless Chromium (tests/web/browser_test.js):
#   browser_suite.sh SITE LINUX_SCREEN LINUX_PROGRAM
# A machine without Node.js, Chromium, the page's npm packages or the built folder says so.
. "$(dirname "$0")/../support/not-run.sh"
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
command -v node >/dev/null || not_run_missing "Node.js is not installed (make setup installs it)"
chromium=$(command -v chromium) || not_run_missing "Debian's chromium is not installed (make setup installs it)"
[ -d "$top/web/node_modules/playwright-core" ] || not_run_missing "the page's npm packages are not installed in web/ (make setup runs npm ci there)"
[ -f "$1/index.html" ] && [ -f "$1/cerchio.wasm" ] || not_run_missing "$1 is not built (make build-web)"
[ -x "$3" ] || not_run_missing "$3 is not built"
# The browser draws nothing on a screen and reaches no network but the page's own server.
exec node "$here/browser_test.js" "$1" "$2" "$3" "$chromium"
