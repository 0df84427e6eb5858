#!/usr/bin/env bash
# Both programs as a user starts them: --help and --version; without a
# display the two message lines and exit code 1; in a real window under
# Xvfb the menu bar and the banner, a key letter answered, q then y ends
# with exit code 0.
set -u
lp48="$1"; lp87="$2"
fail() { echo "FAILED: $*"; exit 1; }
work=$(mktemp -d)
pid=""; xvfb_pid=""
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT

for program in "$lp48" "$lp87"; do
  name=$(basename "$program")
  out=$("$program" --help); rc=$?
  [ $rc -eq 0 ] || fail "$name --help ended with $rc"
  [[ "$out" == "usage: $name "* ]] || fail "$name --help printed: $out"
  out=$("$program" --version); rc=$?
  [ $rc -eq 0 ] || fail "$name --version ended with $rc"
  [ "$out" = "$name 1.0" ] || fail "$name --version printed: $out"

  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout -s KILL 20 \
    "$program" </dev/null >"$work/out" 2>/dev/null
  rc=$?
  [ $rc -eq 1 ] || fail "$name without a display ended with $rc"
  [[ "$(sed -n 1p "$work/out")" == "Graphics error: "?* ]] || fail "$name first line: $(cat "$work/out")"
  [ "$(sed -n 2p "$work/out")" = "Contact Corvane Graphics" ] || fail "$name second line: $(cat "$work/out")"
  [ "$(wc -l <"$work/out")" -eq 2 ] || fail "$name wrote more: $(cat "$work/out")"
done

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIPPED: no Xvfb or xdotool"; exit 0
fi
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "SKIPPED: Xvfb could not start"; cat "$work/xvfb.log"; exit 0; }
export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

grab=""
[ -x /usr/bin/import ] && [ -x /usr/bin/convert ] && grab=yes
# The colour of a window pixel as "R G B", 8 bits each.
pixel() {
  /usr/bin/convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 2p | sed 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/'
}
shot() { /usr/bin/import -window "$wid" "$work/shot.png"; }
BLUE="0 0 170"; CYAN="0 170 170"

"$lp48" >"$work/out" 2>"$work/err" &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^layerplot$' | head -1)
[ -n "$wid" ] || fail "no window named layerplot: $(cat "$work/out" "$work/err")"
xdotool windowmove "$wid" 0 0 windowsize "$wid" 640 480 windowfocus --sync "$wid"
sleep 1
if [ -n "$grab" ]; then
  shot
  [ "$(pixel 518 100)" = "$BLUE" ] || fail "no menu bar frame: $(pixel 518 100)"
  [ "$(pixel 520 22)" = "$BLUE" ] || fail "row 1 not marked"
  [ "$(pixel 300 300)" = "$CYAN" ] || fail "background: $(pixel 300 300)"
  /usr/bin/convert "$work/shot.png" -crop 640x8+0+472 -depth 8 txt:- | grep -q '(0,0,170)' || fail "no banner"
fi
xdotool key t
sleep 1
if [ -n "$grab" ]; then
  shot
  [ "$(pixel 192 100)" = "$BLUE" ] || fail "t did not open the title box"
fi
xdotool key Escape
sleep 0.5
xdotool key q
sleep 0.5
xdotool key y
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running after q, y"
wait $pid; rc=$?
pid=""
[ $rc -eq 0 ] || fail "ended with $rc: $(cat "$work/err")"
echo "window test passed${grab:+ with screenshots}"
