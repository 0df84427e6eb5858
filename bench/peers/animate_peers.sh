#!/usr/bin/env bash
# The whole animation job side by side in one hyperfine run: start, load or
# compute the travelling wave of examples/WAVE.VXF, draw its 21 frames and
# write them as an animated 640 x 480 GIF, exit; for both programs'
# --animate, gnuplot's gif terminal and matplotlib's PillowWriter. Prints
# the medians and the peers' times over ours.
#   bench/peers/animate_peers.sh BUILD_DIR
# Installs hyperfine, gnuplot and matplotlib (Debian packages) where missing.
set -euo pipefail
peers=$(cd "$(dirname "$0")" && pwd)
"$peers/../../tools/install_packages.sh" hyperfine gnuplot-nox python3-matplotlib python3-pil
build=$(cd "${1:?usage: animate_peers.sh BUILD_DIR}" && pwd)
wave="$peers/../../examples/WAVE.VXF"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python=/usr/bin/python3
hyperfine -N --warmup 2 --min-runs 10 --export-json runs.json --style basic \
    -n "layerplot" "$build/layerplot --animate $wave out.gif" \
    -n "layerplot87" "$build/layerplot87 --animate $wave out.gif" \
    -n "gnuplot" "gnuplot -e \"out='out.gif'\" $peers/animate_wave.gp" \
    -n "matplotlib" "$python $peers/animate_wave.py out.gif" >/dev/null
$python - runs.json <<'PY'
import json, sys
runs = {r["command"]: r["median"] * 1000 for r in json.load(open(sys.argv[1]))["results"]}
ours, ours87, gp, mpl = (runs[k] for k in ("layerplot", "layerplot87", "gnuplot", "matplotlib"))
print("| job | layerplot | layerplot87 | gnuplot | matplotlib | gnuplot / layerplot | matplotlib / layerplot |")
print("|---|---|---|---|---|---|---|")
print(f"| 21-frame GIF | {ours:.1f} ms | {ours87:.1f} ms | {gp:.1f} ms | {mpl:.1f} ms | {gp / ours:.1f}x | {mpl / ours:.1f}x |")
PY
