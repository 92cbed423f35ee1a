#!/bin/sh
# The WebAssembly packages of dist/ as users meet them:
#   dist_web.sh DIST_DIR zip|npm SOURCE_DIR
# zip: the static folder's members, its license, no reference to another site, then the unpacked
#      folder served on 127.0.0.1 and the page's cases in headless Chromium against the Linux
#      program's terminal screen (tests/web/browser_suite.sh; "not run" without the tools).
# npm: the package installed offline from its own tarball with `npm install -g` (into a prefix of
#      its own), its `cerchio` command run through pipes: the dialogue's bytes and the report.
set -eu
dist=$1
kind=$2
source=$3
here=$(dirname "$0")
. "$here/run_dialogue.sh"
. "$source/tests/support/not-run.sh"
version=$(cmake -P "$source/cmake/version.cmake" | cut -d' ' -f1)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

case $kind in
zip)
  folder=cerchio-$version-web
  zip=$dist/$folder.zip
  [ -f "$zip" ] || { echo "FAIL: no $folder.zip in $dist (make dist)"; exit 1; }
  members=$(unzip -Z1 "$zip" | tr '\n' ' ')
  echo "members: $members"
  expected=""
  for f in LICENSE.txt index.html page.js page.css cerchio.js cerchio.wasm xterm.js xterm.css xterm-LICENSE; do
    expected="$expected$folder/$f "
  done
  [ "$members" = "$expected" ] || { echo "FAIL: the zip should hold exactly $expected"; exit 1; }
  unzip -q "$zip" -d "$tmp"
  dir=$tmp/$folder
  cmp -s "$dir/LICENSE.txt" "$source/LICENSE" || { echo "FAIL: LICENSE.txt is not the text of LICENSE"; exit 1; }
  # The page loads everything from its own folder.
  if grep -nE "(src|href)=\"(https?:)?//" "$dir/index.html"; then echo "FAIL: the page loads from another site"; exit 1; fi
  grep -q "<script src=\"xterm.js\">" "$dir/index.html" || { echo "FAIL: the page does not load its own xterm.js"; exit 1; }
  echo "the page loads only files of its folder"
  # The Linux program's screen, rendered by the tests' terminal (libvterm): make test's build has
  # it; after make dist alone, a build of its own beside the packages' checks makes it.
  screen=$source/build/tests/web/linux_screen
  if [ ! -x "$screen" ]; then
    tools=$source/build-dist/linux-screen
    cmake -S "$source" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCERCHIO_TESTS=ON \
          -DCERCHIO_BENCH=OFF >/dev/null 2>&1 &&
      cmake --build "$tools" --target linux_screen >/dev/null 2>&1 || true
    screen=$tools/tests/web/linux_screen
  fi
  [ -x "$screen" ] || not_run_missing "the Linux program's screen (tests/web/linux_screen) cannot be built here: the page cannot be compared"
  sh "$source/tests/web/browser_suite.sh" "$dir" "$screen" "$source/build/cerchio"
  ;;
npm)
  tgz=$dist/cerchio-$version.tgz
  [ -f "$tgz" ] || { echo "FAIL: no cerchio-$version.tgz in $dist (make dist)"; exit 1; }
  command -v npm >/dev/null || not_run_missing "npm is not installed"
  members=$(tar -tzf "$tgz" | sort | tr '\n' ' ')
  echo "members: $members"
  [ "$members" = "package/LICENSE package/README.md package/bin/cerchio.js package/lib/cerchio.js package/lib/cerchio.wasm package/package.json " ] ||
    { echo "FAIL: the package's members"; exit 1; }
  # Offline: the tarball is all it needs.
  npm install -g --offline --no-audit --no-fund --prefix "$tmp/prefix" "$tgz" >"$tmp/npm.log" 2>&1 ||
    { cat "$tmp/npm.log"; echo "FAIL: npm install -g of the tarball"; exit 1; }
  [ -x "$tmp/prefix/bin/cerchio" ] || { echo "FAIL: the package installed no cerchio command"; exit 1; }
  echo "installed: $(readlink "$tmp/prefix/bin/cerchio")"
  PATH=$tmp/prefix/bin:$PATH
  run_dialogue "$tmp" cerchio
  ;;
*) echo "usage: $0 DIST_DIR zip|npm SOURCE_DIR" >&2; exit 2 ;;
esac
