#!/usr/bin/env bash
# Pictures for print side by side in one hyperfine run: the solid 150 x 150
# graph of sin(x*y) + x^2 written as PDF and as SVG by both programs'
# --render, by matplotlib's savefig (plot_surface at every grid point) and by
# gnuplot (pdfcairo and svg terminals). Prints the medians, matplotlib's and
# gnuplot's time over ours, and the sizes of the files.
#   bench/peers/print_peers.sh BUILD_DIR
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
build=$(cd "${1:?usage: print_peers.sh BUILD_DIR}" && pwd)
peers=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/make_bench_graphs" . >/dev/null
python=/usr/bin/python3
jobs=()
for fmt in pdf svg; do
    jobs+=(-n "layerplot $fmt" "$build/layerplot --render MESH150S.VXF lp48.$fmt")
    jobs+=(-n "layerplot87 $fmt" "$build/layerplot87 --render MESH150S.VXF lp87.$fmt")
    jobs+=(-n "matplotlib $fmt" "$python $peers/render_surface.py solid mpl.$fmt")
    jobs+=(-n "gnuplot $fmt" "gnuplot -e \"out='gp.$fmt'\" $peers/print_solid.gp")
done
hyperfine -N --warmup 2 --min-runs 10 --export-json runs.json --style basic "${jobs[@]}" >/dev/null
$python - runs.json <<'PY'
import json, os, sys
runs = {r["command"]: r["median"] * 1000 for r in json.load(open(sys.argv[1]))["results"]}
def size(name):
    return f"{os.path.getsize(name) / 1e6:.2f} MB"
print("| format | layerplot | layerplot87 | matplotlib | gnuplot | matplotlib / layerplot | gnuplot / layerplot |")
print("|---|---|---|---|---|---|---|")
for fmt in ("pdf", "svg"):
    ours, ours87 = runs["layerplot " + fmt], runs["layerplot87 " + fmt]
    mpl, gp = runs["matplotlib " + fmt], runs["gnuplot " + fmt]
    print(f"| {fmt.upper()} | {ours:.1f} ms | {ours87:.1f} ms | {mpl:.1f} ms | {gp:.1f} ms | {mpl / ours:.1f}x | {gp / ours:.1f}x |")
print()
print("| format | layerplot | matplotlib | gnuplot |")
print("|---|---|---|---|")
for fmt in ("pdf", "svg"):
    print(f"| {fmt.upper()} | {size('lp48.' + fmt)} | {size('mpl.' + fmt)} | {size('gp.' + fmt)} |")
PY
