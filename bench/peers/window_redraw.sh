#!/usr/bin/env bash
# The 150 x 150 graph turned and redrawn in a real SDL window under Xvfb
# beside the same headless, and Animate of its wire frame in the window, in
# one benchmark run of both programs; prints the window's time over
# headless and the frames a second. The machine's load drifts while it runs
# (other builds, the X server's own scheduling), so the turn and redraw does
# one redraw headless and one in the window in each iteration and takes the
# ratio of their sums; every case runs five times, the runs of all cases in
# a random order, and the figures are the medians.
#   bench/peers/window_redraw.sh BUILD_DIR
# Installs Xvfb (Debian package) where missing.
set -euo pipefail
build=$(cd "${1:?usage: window_redraw.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
"$here/../../tools/install_packages.sh" xvfb
work=$(mktemp -d)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb could not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset LAYERPLOT_BACKEND
for flavour in 48 87; do
  "$build/bench$flavour" --benchmark_filter='TurnAndRedraw|AnimateWire|DragTurn' \
    --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$work/bench$flavour.json" 2>/dev/null
done
python3 - "$work/bench48.json" "$work/bench87.json" <<'PY'
import json, sys
for path, name in zip(sys.argv[1:], ("layerplot", "layerplot87")):
    runs, spread = {}, {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            runs[b["run_name"]] = b
        if b.get("aggregate_name") == "cv":
            spread[b["run_name"]] = b
    for solid in (0, 1):
        turn = f"BM_TurnAndRedraw/solid:{solid}/manual_time"
        b = runs[turn]
        kind = "solid" if solid else "wire"
        print(f"{name} turn and redraw {kind}: window {b['window_ms']:.1f} ms, headless {b['headless_ms']:.1f} ms, "
              f"window / headless {b['window_over_headless']:.2f} "
              f"(the runs' ratios vary by {spread[turn]['window_over_headless']:.1%})")
    fps = runs["BM_AnimateWire/window:1/iterations:3/real_time"]["items_per_second"]
    print(f"{name} Animate wire in the window: {fps:.1f} frames a second")
    for solid in (0, 1):
        kind = "solid" if solid else "wire"
        head = runs[f"BM_DragTurn/window:0/solid:{solid}/real_time"]
        win = runs[f"BM_DragTurn/window:1/solid:{solid}/real_time"]
        print(f"{name} drag over the {kind} graph: window {win['items_per_second']:.1f} frames a second "
              f"(preview every {int(win['thin'])}. line), headless {head['items_per_second']:.1f}")
PY
