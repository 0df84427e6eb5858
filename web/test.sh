#!/usr/bin/env bash
# Builds the web page, serves it on 127.0.0.1 and plays headless scripts and
# real keys and clicks in it through headless Chromium, comparing every
# picture with the native program's for the same input.
# usage: web/test.sh [NATIVE_PROGRAM]   (build/layerplot by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${LAYERPLOT_WEB_BUILD:-$root/build-web}"
native="${1:-$root/build/layerplot}"
if [ ! -x "$native" ]; then
  "$root/tools/setup.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
native=$(cd "$(dirname "$native")" && pwd)/$(basename "$native")
"$root/tools/install_packages.sh" chromium nodejs
# npm comes with some builds of node; Debian's node has it as a package of its own.
command -v npm >/dev/null || "$root/tools/install_packages.sh" npm
page="$build/page"
"$root/web/build.sh" "$page"
# The scripts the tests play sit beside the page, as ?script=NAME asks.
mkdir -p "$page/scripts"
cp "$root"/web/scripts/*.txt "$page/scripts/"
cp "$root/docs/first_graph.txt" "$page/scripts/"
# puppeteer-core only: it never downloads a browser; Debian's chromium is used.
node_dir="$build/node"
mkdir -p "$node_dir"
cp "$root/web/package.json" "$node_dir/"
if [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
  (cd "$node_dir" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
export LAYERPLOT_WEB_PAGE="$page" LAYERPLOT_NATIVE="$native" LAYERPLOT_EXAMPLES="$root/examples"
export NODE_PATH="$node_dir/node_modules"
cp "$root/web/page_test.mjs" "$root/web/browser.mjs" "$node_dir/"
node --test --test-concurrency=1 "$node_dir/page_test.mjs"
