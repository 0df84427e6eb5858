#!/usr/bin/env bash
# Builds the 48-bit program as a static web page in OUT_DIR: index.html, its
# script and WebAssembly, the example graphs and the page's own script.
# Installs Debian's emscripten first where missing; the image libraries are
# built from Debian's sources and kept in the build folder
# (LAYERPLOT_WEB_BUILD, build-web by default), so a second run is quick.
# usage: web/build.sh OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: web/build.sh OUT_DIR" >&2; exit 2; }
out=$(mkdir -p "$1" && cd "$1" && pwd)
build="${LAYERPLOT_WEB_BUILD:-$root/build-web}"
"$root/tools/install_packages.sh" emscripten cmake dpkg-dev libcairo2-dev libtomlplusplus-dev fonts-dejavu-core
# Debian's emscripten finds its node modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
"$root/web/build_libs.sh" "$build/libs"
emcmake cmake -S "$root" -B "$build/program" -DCMAKE_BUILD_TYPE=Release \
  -DLAYERPLOT_WEB_LIBS="$build/libs/prefix" >/dev/null
cmake --build "$build/program" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" 2>&1 | \
  { grep -v -E '^\[ *[0-9]+%\] (Built target|Building CXX object)' || true; }
cp "$build/program/layerplot.js" "$build/program/layerplot.wasm" "$out/"
cp "$build/program/surface_eval.js" "$build/program/surface_eval.wasm" "$out/"
cp "$root/web/index.html" "$root/web/page.js" "$root/web/surface_eval.html" "$out/"
# The font a PDF embeds, put by the page where the program looks for it.
mkdir -p "$out/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$out/fonts/"
mkdir -p "$out/examples"
cp "$root"/examples/*.VXF "$out/examples/"
(cd "$out/examples" && ls *.VXF > ../examples.txt)
echo "web page in $out"
