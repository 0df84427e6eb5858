#!/usr/bin/env bash
# Measures the web page beside the native program in one run (see
# web/measure.mjs): sizes, start to the first picture, surface evaluation.
# usage: web/measure.sh   (after web/test.sh, which builds what it needs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${LAYERPLOT_WEB_BUILD:-$root/build-web}"
cmake --build "$root/build" --target surface_eval >/dev/null
export LAYERPLOT_WEB_PAGE="$build/page" LAYERPLOT_SURFACE_EVAL="$root/build/surface_eval"
cp "$root/web/measure.mjs" "$root/web/browser.mjs" "$build/node/"
node "$build/node/measure.mjs"
