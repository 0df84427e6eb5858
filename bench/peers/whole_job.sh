#!/usr/bin/env bash
# The whole job side by side in one run: start, load a 150 x 150 graph of
# sin(x*y) + x^2, draw, write a 640 x 480 PNG, exit. layerplot and
# layerplot87 take the headless path (a script that loads the graph through
# the chooser, lets it draw and snaps the screen); gnuplot (png terminal,
# pm3d in depth order for the solid picture), matplotlib (Agg) and a bare
# native program do the same drawing. Outputs go to a memory file system.
#   bench/peers/whole_job.sh BUILD_DIR [RUNS]
# Needs hyperfine, gnuplot-nox and python3-matplotlib (Debian packages).
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-30}
peers=$(cd "$(dirname "$0")" && pwd)
for tool in hyperfine gnuplot; do
  command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install hyperfine gnuplot-nox python3-matplotlib"; exit 1; }
done
/usr/bin/python3 -c "import matplotlib" || { echo "needs python3-matplotlib"; exit 1; }
base=/dev/shm; [ -d "$base" ] || base=/tmp
work=$(mktemp -d "$base/whole_job.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/make_bench_graphs" "$work" >/dev/null
g++ -O2 "$peers/native_floor.cpp" -lpng -o "$work/native_floor"
# The chooser lists [PATH...], then SOLID150 and WIRE150.
printf 'key l\nkey Down\nkey Down\nkey Enter\nsnap %s/lp_wire.png\n' "$work" >"$work/wire.script"
printf 'key l\nkey Down\nkey Enter\nsnap %s/lp_solid.png\n' "$work" >"$work/solid.script"
lp() { echo "env LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT=$work/$2.script $build/$1"; }
cd "$work"
hyperfine -N --warmup 3 --runs "$runs" --export-markdown "$work/table.md" --export-json "$work/times.json" \
  -n "layerplot wire" "$(lp layerplot wire)" \
  -n "layerplot solid" "$(lp layerplot solid)" \
  -n "layerplot87 wire" "$(lp layerplot87 wire)" \
  -n "layerplot87 solid" "$(lp layerplot87 solid)" \
  -n "native floor wire" "$work/native_floor $work/floor.png" \
  -n "gnuplot png wire" "gnuplot -e \"out='$work/gp_wire.png'; solid=0\" $peers/surface.gp" \
  -n "gnuplot pm3d solid" "gnuplot -e \"out='$work/gp_solid.png'; solid=1\" $peers/surface.gp" \
  -n "matplotlib wire" "/usr/bin/python3 $peers/surface_matplotlib.py wire $work/mpl_wire.png" \
  -n "matplotlib solid" "/usr/bin/python3 $peers/surface_matplotlib.py solid $work/mpl_solid.png" \
  >"$work/hyperfine.log"
cat "$work/table.md"
# The ratios the bench is judged by, from the medians.
/usr/bin/python3 - "$work/times.json" <<'PY'
import json, sys
m = {r["command"]: r["median"] * 1000 for r in json.load(open(sys.argv[1]))["results"]}
print()
for name in sorted(m, key=m.get):
    print(f"{name:20s} {m[name]:8.1f} ms median")
print()
for p in ("layerplot", "layerplot87"):
    print(f"{p}: gnuplot png / wire {m['gnuplot png wire'] / m[p + ' wire']:.2f}x, "
          f"gnuplot pm3d / solid {m['gnuplot pm3d solid'] / m[p + ' solid']:.2f}x, "
          f"matplotlib wire / wire {m['matplotlib wire'] / m[p + ' wire']:.1f}x, "
          f"matplotlib solid / solid {m['matplotlib solid'] / m[p + ' solid']:.1f}x, "
          f"solid / wire {m[p + ' solid'] / m[p + ' wire']:.2f}, wire / native floor {m[p + ' wire'] / m['native floor wire']:.2f}")
PY
if [ -n "${KEEP_PICTURES:-}" ]; then mkdir -p "$KEEP_PICTURES" && cp "$work"/*.png "$KEEP_PICTURES"/; fi
