#!/usr/bin/env bash
# Printing to PDF in a real window under Xvfb: the print menu, "PDF file"
# (F), "Redraw and Print": PICTURE.PDF appears in the start-up folder, a box
# names it (the window shows what the headless program shows at that
# moment), and the next print writes PICTURE1.PDF beside it. Without Xvfb,
# xdotool or ImageMagick the test reports itself skipped (exit code 77).
set -u
lp48="$1"
fail() { echo "FAILED: $*"; exit 1; }
work=$(mktemp -d)
pid=""; xvfb_pid=""
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
for tool in Xvfb xdotool import compare pdftotext; do
  command -v $tool >/dev/null || { echo "SKIPPED: no $tool"; exit 77; }
done
unset LAYERPLOT_PRINTER

# The same keys headless, snapped while the box is up.
mkdir -p "$work/headless" "$work/window"
printf 'move 639 479\nkey n\nkey f\nkey Space\nkey Enter\nsnap box.png\n' >"$work/headless/script"
(cd "$work/headless" && LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT=script timeout -s KILL 60 "$lp48" >/dev/null 2>&1) ||
  fail "the headless print ended badly"
[ -s "$work/headless/PICTURE.PDF" ] || fail "the headless print wrote no PICTURE.PDF"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] || ! kill -0 $xvfb_pid 2>/dev/null && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "SKIPPED: Xvfb could not start"; cat "$work/xvfb.log"; exit 77; }
export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Waits up to ten seconds for a file.
appears() {
  for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}
# True once a shot of the window is the headless box picture, within a few pixels.
shows_box() {
  for _ in $(seq 100); do
    if import -window "$wid" "$work/shot.png" 2>/dev/null; then
      local differ
      differ=$(compare -metric AE "$work/shot.png" "$work/headless/box.png" null: 2>&1 | cut -d' ' -f1)
      [ "${differ%.*}" -lt 20 ] 2>/dev/null && return 0
    fi
    sleep 0.1
  done
  echo "the window differs from the headless box in $differ pixels"
  return 1
}

cd "$work/window"
"$lp48" >"$work/out" 2>"$work/err" &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^layerplot$' | head -1)
[ -n "$wid" ] || fail "no window named layerplot: $(cat "$work/out" "$work/err")"
xdotool windowmove "$wid" 0 0 windowsize "$wid" 640 480 windowfocus --sync "$wid"
xdotool mousemove 900 700
sleep 0.5
xdotool key n
sleep 0.3
xdotool key f key space key Return
appears PICTURE.PDF || fail "no PICTURE.PDF in the start-up folder: $(ls)"
shows_box || fail "no box naming PICTURE.PDF"
pdftotext PICTURE.PDF - | grep -q "LayerPlot" || fail "the PDF's title is not text"
xdotool key space
sleep 0.3
xdotool key n
sleep 0.3
xdotool key Return
appears PICTURE1.PDF || fail "the second print did not write PICTURE1.PDF: $(ls)"
xdotool key space
sleep 0.3
xdotool key q
sleep 0.3
xdotool key y
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
wait $pid; rc=$?
pid=""
[ $rc -eq 0 ] || fail "ended with $rc: $(cat "$work/err")"
echo "print to PDF in a window: PICTURE.PDF, the box, then PICTURE1.PDF"
