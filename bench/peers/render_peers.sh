#!/usr/bin/env bash
# The whole job side by side in one hyperfine run: start, load a 150 x 150
# graph of sin(x*y) + x^2, draw it (wire frame, then solid), write a PNG and
# exit, for both programs' --render, gnuplot (png terminal) and matplotlib
# (Agg), and beside a bare native program that draws the wire frame and
# writes the PNG (native_floor.cpp). Prints the medians and the peers' times
# over ours.
#   bench/peers/render_peers.sh BUILD_DIR
# Installs hyperfine, gnuplot and matplotlib (Debian packages) where missing.
set -euo pipefail
missing=()
for p in hyperfine gnuplot-nox python3-matplotlib; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
build=$(cd "${1:?usage: render_peers.sh BUILD_DIR}" && pwd)
peers=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/make_bench_graphs" . >/dev/null
# The floor is linked as our programs are: libpng, zlib and the C++ run
# time in the program where their archives exist.
png_archive=$(ls /usr/lib/*/libpng16.a 2>/dev/null | head -n 1 || true)
zlib_archive=$(ls /usr/lib/*/libz.a 2>/dev/null | head -n 1 || true)
if [ -n "$png_archive" ] && [ -n "$zlib_archive" ]; then
    g++ -O2 "$peers/native_floor.cpp" "$png_archive" "$zlib_archive" -lm -static-libstdc++ -static-libgcc -o native_floor
else
    g++ -O2 "$peers/native_floor.cpp" -lpng -o native_floor
fi
python=/usr/bin/python3
hyperfine -N --warmup 3 --min-runs 30 --export-json runs.json --style basic \
    -n "layerplot wire" "$build/layerplot --render MESH150.VXF out.png" \
    -n "layerplot87 wire" "$build/layerplot87 --render MESH150.VXF out.png" \
    -n "gnuplot wire" "gnuplot -e \"out='out.png'\" $peers/render_wire.gp" \
    -n "matplotlib wire" "$python $peers/render_surface.py wire out.png" \
    -n "layerplot solid" "$build/layerplot --render MESH150S.VXF out.png" \
    -n "layerplot87 solid" "$build/layerplot87 --render MESH150S.VXF out.png" \
    -n "gnuplot solid" "gnuplot -e \"out='out.png'\" $peers/render_solid.gp" \
    -n "matplotlib solid" "$python $peers/render_surface.py solid out.png" \
    -n "native floor wire" "./native_floor out.png" >/dev/null
$python - runs.json <<'PY'
import json, sys
runs = {r["command"]: r["median"] * 1000 for r in json.load(open(sys.argv[1]))["results"]}
print("| job | layerplot | layerplot87 | gnuplot | matplotlib | gnuplot / layerplot | matplotlib / layerplot |")
print("|---|---|---|---|---|---|---|")
for kind in ("wire", "solid"):
    ours, ours87 = runs["layerplot " + kind], runs["layerplot87 " + kind]
    gp, mpl = runs["gnuplot " + kind], runs["matplotlib " + kind]
    print(f"| {kind} | {ours:.1f} ms | {ours87:.1f} ms | {gp:.1f} ms | {mpl:.1f} ms | {gp / ours:.1f}x | {mpl / ours:.1f}x |")
floor = runs["native floor wire"]
print()
for p in ("layerplot", "layerplot87"):
    wire, solid = runs[p + " wire"], runs[p + " solid"]
    print(f"{p}: solid / wire {solid / wire:.2f}, wire / native floor ({floor:.1f} ms) {wire / floor:.2f}")
PY
