#!/bin/sh
# Makes the two WebAssembly packages of one web build into OUT_DIR and prints their paths:
#   packaging/web.sh WEB_BUILD_DIR OUT_DIR
#   cerchio-<version>-web.zip  the page's static folder cerchio-<version>-web/ (index.html, the page's
#                              script and style, the program, the terminal and its license, LICENSE.txt),
#                              for any static host;
#   cerchio-<version>.tgz      the npm package `cerchio` (npm pack), whose `cerchio` command runs the
#                              program under Node.js: `npm install -g cerchio-<version>.tgz`.
# Members in a fixed order, dated SOURCE_DATE_EPOCH in UTC (npm pack dates every member alike itself).
set -eu
build=$(cd "$1" && pwd)
out=$2
top=$(cd "$(dirname "$0")/.." && pwd)
: "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH must be set (scripts/dist sets it)}"
for f in site/index.html site/cerchio.js site/cerchio.wasm site/xterm.js cerchio.js cerchio.wasm; do
  [ -f "$build/$f" ] || { echo "web.sh: $build/$f is not built (make build-web)" >&2; exit 1; }
done
version=$(cmake -P "$top/cmake/version.cmake" | cut -d' ' -f1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The static folder.
folder=cerchio-$version-web
site_files="index.html page.js page.css cerchio.js cerchio.wasm xterm.js xterm.css xterm-LICENSE"
mkdir "$work/$folder"
for f in $site_files; do cp "$build/site/$f" "$work/$folder/$f"; done
cp "$top/LICENSE" "$work/$folder/LICENSE.txt"
chmod 0755 "$work/$folder"
chmod 0644 "$work/$folder"/*
touch -d "@$SOURCE_DATE_EPOCH" "$work/$folder"/* "$work/$folder"
rm -f "$out/$folder.zip"
(cd "$work" && TZ=UTC0 zip -q -X -D -9 "$out/$folder.zip" $(for f in LICENSE.txt $site_files; do echo "$folder/$f"; done))
echo "$out/$folder.zip"

# The npm package.
package=$work/npm
mkdir -p "$package/bin" "$package/lib"
cp "$build/cerchio.js" "$build/cerchio.wasm" "$package/lib/"
chmod 0644 "$package/lib/cerchio.js" "$package/lib/cerchio.wasm"
cp "$top/LICENSE" "$package/LICENSE"
cat >"$package/bin/cerchio.js" <<'LAUNCHER'
#!/usr/bin/env node
// The calculator under Node.js: standard input and output are the process's own, the run's number
// is its exit status.
'use strict';
require('../lib/cerchio.js');
LAUNCHER
chmod 0755 "$package/bin/cerchio.js"
cat >"$package/package.json" <<JSON
{
  "name": "cerchio",
  "version": "$version",
  "description": "The area and perimeter of a circle, an Italian console dialogue, as a WebAssembly program under Node.js",
  "license": "MIT",
  "bin": { "cerchio": "bin/cerchio.js" },
  "files": ["bin/cerchio.js", "lib/cerchio.js", "lib/cerchio.wasm"],
  "engines": { "node": ">=18" }
}
JSON
sed "s/@VERSION@/$version/" "$top/packaging/npm-README.md" >"$package/README.md"
rm -f "$out/cerchio-$version.tgz"
(cd "$package" && npm pack --silent --pack-destination "$out" >/dev/null)
echo "$out/cerchio-$version.tgz"
