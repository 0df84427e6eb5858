#!/usr/bin/env bash
# A real SDL window under Xvfb: the probe draws and shows its window, then
# xdotool types keys and clicks into it, and the probe must read them back
# as the program would (character, scan code; click position in pixels).
set -u
probe="$(pwd)/window_probe"
[ -x "$probe" ] || { echo "window_probe not built"; exit 1; }
work=$(mktemp -d)
trap 'kill $probe_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
probe_pid=""

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "SKIPPED: Xvfb could not start:"; cat "$work/xvfb.log"; exit 0
fi
export DISPLAY=":$(cat "$work/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

"$probe" >"$work/out" 2>"$work/err" &
probe_pid=$!
for _ in $(seq 100); do grep -q ready "$work/out" && break; sleep 0.1; done
grep -q ready "$work/out" || { echo "probe did not open its window:"; cat "$work/out" "$work/err"; exit 1; }
wid=$(xdotool search --sync --name '^layerplot$' | head -1)
[ -n "$wid" ] || { echo "no window named layerplot"; exit 1; }
xdotool windowmove "$wid" 0 0 windowfocus --sync "$wid"
sleep 0.3
xdotool key d key shift+d key Up key F1 key Return
xdotool mousemove --window "$wid" 150 120 click 1
sleep 0.3
xdotool key q
for _ in $(seq 50); do kill -0 $probe_pid 2>/dev/null || break; sleep 0.1; done

expected="ready
key 100 32
key 68 32
key 0 72
key 0 59
key 13 28
click 150 120
key 113 16"
if [ "$(cat "$work/out")" != "$expected" ]; then
  echo "expected:"; echo "$expected"; echo "read:"; cat "$work/out"; cat "$work/err"; exit 1
fi
echo "window test passed on $DISPLAY"
