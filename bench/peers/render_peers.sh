#!/usr/bin/env bash
# The whole job side by side, one hyperfine run for each size: start, load a
# graph of sin(x*y) + x^2 of 150, 300 or 1000 points a row, draw it (wire
# frame, then solid), write a PNG and exit, for both programs' --render,
# gnuplot (png terminal, pm3d) and matplotlib (Agg); at 150 also beside a
# bare native program that draws the wire frame and writes the PNG
# (native_floor.cpp). Prints the medians, the peers' times over ours and
# every job's peak memory (/usr/bin/time -v).
#   bench/peers/render_peers.sh BUILD_DIR [SIZE ...]   (sizes 150 300 1000 by default)
# Installs hyperfine, gnuplot and matplotlib (Debian packages) where missing.
set -euo pipefail
missing=()
for p in hyperfine gnuplot-nox python3-matplotlib time; do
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
sizes=("${@:2}")
[ ${#sizes[@]} -gt 0 ] || sizes=(150 300 1000)
graph() { echo "MESH$1${2:-}.VXF"; }
for n in "${sizes[@]}"; do
    runs=(--warmup 3 --min-runs 30)
    [ "$n" -ge 1000 ] && runs=(--warmup 0 --runs 3)
    [ "$n" -ge 300 ] && [ "$n" -lt 1000 ] && runs=(--warmup 1 --min-runs 10)
    floor=()
    [ "$n" = 150 ] && floor=(-n "native floor wire" "./native_floor out.png")
    hyperfine -N "${runs[@]}" --export-json "runs$n.json" --style basic \
        -n "layerplot wire" "$build/layerplot --render $(graph "$n") out.png" \
        -n "layerplot87 wire" "$build/layerplot87 --render $(graph "$n") out.png" \
        -n "gnuplot wire" "gnuplot -e \"out='out.png'; n=$n\" $peers/render_wire.gp" \
        -n "matplotlib wire" "$python $peers/render_surface.py wire out.png $n" \
        -n "layerplot solid" "$build/layerplot --render $(graph "$n" S) out.png" \
        -n "layerplot87 solid" "$build/layerplot87 --render $(graph "$n" S) out.png" \
        -n "gnuplot solid" "gnuplot -e \"out='out.png'; n=$n\" $peers/render_solid.gp" \
        -n "matplotlib solid" "$python $peers/render_surface.py solid out.png $n" \
        "${floor[@]}" >/dev/null
    peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
    {
        echo "layerplot wire $(peak "$build/layerplot" --render "$(graph "$n")" out.png)"
        echo "layerplot87 wire $(peak "$build/layerplot87" --render "$(graph "$n")" out.png)"
        echo "gnuplot wire $(peak gnuplot -e "out='out.png'; n=$n" "$peers/render_wire.gp")"
        echo "matplotlib wire $(peak "$python" "$peers/render_surface.py" wire out.png "$n")"
        echo "layerplot solid $(peak "$build/layerplot" --render "$(graph "$n" S)" out.png)"
        echo "layerplot87 solid $(peak "$build/layerplot87" --render "$(graph "$n" S)" out.png)"
        echo "gnuplot solid $(peak gnuplot -e "out='out.png'; n=$n" "$peers/render_solid.gp")"
        echo "matplotlib solid $(peak "$python" "$peers/render_surface.py" solid out.png "$n")"
    } >"peak$n.txt"
    $python - "runs$n.json" "peak$n.txt" "$n" <<'PY'
import json, sys
runs = {r["command"]: r["median"] * 1000 for r in json.load(open(sys.argv[1]))["results"]}
peaks = {}
for line in open(sys.argv[2]):
    *name, kb = line.split()
    peaks[" ".join(name)] = int(kb) / 1024
n = sys.argv[3]
print(f"{n} x {n} points:")
print("| job | layerplot | layerplot87 | gnuplot | matplotlib | gnuplot / layerplot | matplotlib / layerplot |")
print("|---|---|---|---|---|---|---|")
for kind in ("wire", "solid"):
    ours, ours87 = runs["layerplot " + kind], runs["layerplot87 " + kind]
    gp, mpl = runs["gnuplot " + kind], runs["matplotlib " + kind]
    print(f"| {kind} | {ours:.1f} ms | {ours87:.1f} ms | {gp:.1f} ms | {mpl:.1f} ms | {gp / ours:.1f}x | {mpl / ours:.1f}x |")
print("peak memory (MiB): " + ", ".join(f"{k} {v:.0f}" for k, v in peaks.items()))
if "native floor wire" in runs:
    floor = runs["native floor wire"]
    for p in ("layerplot", "layerplot87"):
        wire, solid = runs[p + " wire"], runs[p + " solid"]
        print(f"{p}: solid / wire {solid / wire:.2f}, wire / native floor ({floor:.1f} ms) {wire / floor:.2f}")
print()
PY
done
