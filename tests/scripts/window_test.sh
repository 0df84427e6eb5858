#!/usr/bin/env bash
# A real SDL window under Xvfb: the probe draws and shows its window, then
# xdotool types keys and clicks into it, and the probe must read them back
# as the program would (character, scan code; click position in driver
# coordinates; wheel notches) and show a 4:3 picture with the cursor drawn
# from its masks.
# Once in the 640 x 480 mode and once in the 320 x 200 mode. Then the WAVE
# example animates in the window: one picture shown for each frame, only
# when the frame is finished. Last SADDLE is turned and redrawn after waits
# for input: a picture at most once a frame while it draws, and at the end
# the window shows every pixel of the page. Without a working Xvfb the test reports itself
# skipped to CTest (exit code 77), never passed.
set -u
probe="$(pwd)/window_probe"
[ -x "$probe" ] || { echo "window_probe not built"; exit 1; }
work=$(mktemp -d)
probe_pid=""
trap 'kill $probe_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
# An Xvfb that has ended will never give a display.
for _ in $(seq 50); do [ -s "$work/display" ] || ! kill -0 $xvfb_pid 2>/dev/null && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "SKIPPED: Xvfb could not start:"; cat "$work/xvfb.log"; exit 77
fi
export DISPLAY=":$(cat "$work/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Waits up to ten seconds until the probe has written a line matching $1.
wrote() {
  for _ in $(seq 100); do grep -q "$1" "$work/out" && return 0; sleep 0.1; done
  return 1
}

# round MODE WINDOW_X WINDOW_Y EXPECTED_OUTPUT
round() {
  PROBE_MODE=$1 "$probe" >"$work/out" 2>"$work/err" &
  probe_pid=$!
  # A loaded machine may take a while to start the probe.
  local started=$SECONDS
  for _ in $(seq 300); do grep -q ready "$work/out" && break; sleep 0.1; done
  if ! grep -q ready "$work/out"; then
    local state="has ended"
    kill -0 $probe_pid 2>/dev/null && state="is still starting"
    echo "$1: probe did not open its window in $((SECONDS - started)) s and $state:"
    cat "$work/out" "$work/err"
    return 1
  fi
  local wid
  wid=$(timeout 30 xdotool search --sync --name '^layerplot$' | head -1)
  [ -n "$wid" ] || { echo "$1: no window named layerplot"; return 1; }
  xdotool windowmove "$wid" 0 0 windowfocus --sync "$wid"
  xdotool key d key shift+d key shift+7 key space key Up key F1 key Return
  xdotool mousemove --window "$wid" "$2" "$3" click 1
  # The picture is checked once the click has been read, the close request
  # once the picture has been reported.
  # The wheel away from the user (button 4) and toward the user (button 5).
  wrote '^click' && xdotool click 4
  wrote '^wheel 1' && xdotool click 5
  wrote '^wheel -1' && xdotool key p
  wrote '^picture' && xdotool key c
  wrote '^close requested' && xdotool key q
  for _ in $(seq 100); do kill -0 $probe_pid 2>/dev/null || break; sleep 0.1; done
  kill $probe_pid 2>/dev/null; wait $probe_pid 2>/dev/null
  if [ "$(cat "$work/out")" != "$4" ]; then
    echo "$1: expected:"; echo "$4"; echo "read:"; cat "$work/out" "$work/err"; return 1
  fi
}

keys="ready
key 100 32
key 68 32
key 38 8
key 32 57
key 0 72
key 0 59
key 13 28"
# The close button gives Esc to whatever polls and raises the close request.
closing="key 99 46
key 27 1
close requested
key 113 16"

round vga 150 120 "$keys
click 150 120
wheel 1
wheel -1
key 112 25
picture 640x480 bar 00AA00 tip 00AA00 below FFFFFF beside 000000
$closing" || exit 1

# 320 x 200 is shown at twice its width; the driver reports x in 640 columns.
round cga 300 240 "$keys
click 300 100
wheel 1
wheel -1
key 112 25
picture 640x480 bar AA00AA tip AA00AA below FFFFFF beside 000000
$closing" || exit 1
animation=$(PROBE_MODE=vga timeout 60 "$probe" animate "$3/examples/WAVE.VXF" 2>"$work/err")
if ! grep -qx "animate 21 frames: 21 pictures" <<<"$animation"; then
  echo "WAVE animated with other than one picture a frame:"; echo "$animation"; cat "$work/err"; exit 1
fi
grep "a frame" <<<"$animation"
redraw=$(PROBE_MODE=vga timeout 60 "$probe" redraw "$3/examples/SADDLE.VXF" 2>"$work/err")
if ! grep -qx "redraw 5 times: pictures at most once a frame" <<<"$redraw" ||
   ! grep -qx "the window shows the page: yes" <<<"$redraw"; then
  echo "SADDLE redrawn in the window:"; echo "$redraw"; cat "$work/err"; exit 1
fi
grep "pictures in" <<<"$redraw"
echo "window test passed on $DISPLAY"
