#!/usr/bin/env bash
# Both programs as a user starts them: --help (with the environment
# variables) and --version; an unknown option is one line and exit code 2;
# without a display the two message lines, a hint how to get a window, and
# exit code 1; in a real window under Xvfb, titled with the program's name,
# the menu bar and the banner, a key letter answered, q, n (the title Esc
# emptied is not saved) and y end with
# exit code 0. Without Xvfb and xdotool, or when Xvfb does not start, the
# window part is reported skipped to CTest (exit code 77), never passed.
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
  for variable in LAYERPLOT_BACKEND LAYERPLOT_SCRIPT LAYERPLOT_HEAP LAYERPLOT_FPS LAYERPLOT_PRINTER; do
    grep -q "$variable" <<<"$out" || fail "$name --help does not name $variable"
  done
  out=$("$program" --version); rc=$?
  [ $rc -eq 0 ] || fail "$name --version ended with $rc"
  [ "$out" = "$name 1.0" ] || fail "$name --version printed: $out"
  "$program" VGA --bogus >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -eq 2 ] || fail "$name --bogus ended with $rc"
  [ ! -s "$work/out" ] || fail "$name --bogus wrote: $(cat "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q -- "--bogus" "$work/err" || fail "$name --bogus said: $(cat "$work/err")"

  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout -s KILL 20 \
    "$program" </dev/null >"$work/out" 2>/dev/null
  rc=$?
  [ $rc -eq 1 ] || fail "$name without a display ended with $rc"
  [[ "$(sed -n 1p "$work/out")" == "Graphics error: "?* ]] || fail "$name first line: $(cat "$work/out")"
  [ "$(sed -n 2p "$work/out")" = "Contact Corvane Graphics" ] || fail "$name second line: $(cat "$work/out")"
  hint=$(sed -n 3p "$work/out")
  [[ "$hint" == *DISPLAY* && "$hint" == *LAYERPLOT_BACKEND=headless* ]] || fail "$name third line: $hint"
  [ "$(wc -l <"$work/out")" -eq 3 ] || fail "$name wrote more: $(cat "$work/out")"
done

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIPPED: no Xvfb or xdotool"; exit 77
fi
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
# An Xvfb that has ended will never give a display.
for _ in $(seq 50); do [ -s "$work/display" ] || ! kill -0 $xvfb_pid 2>/dev/null && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "SKIPPED: Xvfb could not start"; cat "$work/xvfb.log"; exit 77; }
export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

grab=""
[ -x /usr/bin/import ] && [ -x /usr/bin/convert ] && grab=yes
# The colour of a window pixel of the last shot as "R G B", 8 bits each.
pixel() {
  /usr/bin/convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 2p | sed 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/'
}
shot() { /usr/bin/import -window "$wid" "$work/shot.png" 2>/dev/null; }
# True once a fresh shot has colour $3 at ($1, $2) (or has not, with "not"
# first), trying for up to ten seconds; without the grabbing tools, at once.
shows() {
  local negate=""
  [ "$1" = not ] && { negate=yes; shift; }
  [ -n "$grab" ] || return 0
  for _ in $(seq 100); do
    if shot; then
      local seen; seen=$(pixel "$1" "$2")
      if [ -n "$negate" ]; then [ "$seen" != "$3" ] && return 0; else [ "$seen" = "$3" ] && return 0; fi
    fi
    sleep 0.1
  done
  return 1
}
# Waits up to ten seconds for the program to end; true when it did.
ended() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}
BLUE="0 0 170"; CYAN="0 170 170"

"$lp48" >"$work/out" 2>"$work/err" &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^layerplot$' | head -1)
[ -n "$wid" ] || fail "no window named layerplot: $(cat "$work/out" "$work/err")"
xdotool windowmove "$wid" 0 0 windowsize "$wid" 640 480 windowfocus --sync "$wid"
shows 518 100 "$BLUE" || fail "no menu bar frame: $(pixel 518 100)"
if [ -n "$grab" ]; then
  shows 300 300 "$CYAN" || fail "background: $(pixel 300 300)"
  [ "$(pixel 520 22)" = "$BLUE" ] || fail "row 1 not marked"
  /usr/bin/convert "$work/shot.png" -crop 640x8+0+472 -depth 8 txt:- | grep -q '(0,0,170)' || fail "no banner"
fi
xdotool key t
shows 192 100 "$BLUE" || fail "t did not open the title box"
xdotool key Escape
shows not 192 100 "$BLUE" || fail "Esc did not close the title box"
# Esc emptied the title, a change: q asks to save it first; n drops it.
xdotool key q
shows 192 100 "$BLUE" || fail "q did not ask to save the changed graph"
xdotool key n
shows 192 100 "$BLUE" || fail "n did not ask the Quit question"
xdotool key y
ended $pid || fail "still running after q, y"
wait $pid; rc=$?
pid=""
[ $rc -eq 0 ] || fail "ended with $rc: $(cat "$work/err")"

# The 80-bit build names itself in its title.
"$lp87" >"$work/out" 2>"$work/err" &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^layerplot87$' | head -1)
[ -n "$wid" ] || fail "no window named layerplot87: $(cat "$work/out" "$work/err")"
xdotool windowmove "$wid" 0 0 windowsize "$wid" 640 480 windowfocus --sync "$wid"
shows 518 100 "$BLUE" || fail "layerplot87: no menu bar"
xdotool key q
shows 192 100 "$BLUE" || fail "layerplot87: q did not ask the Quit question"
xdotool key y
ended $pid || fail "layerplot87 still running after q, y"
wait $pid; rc=$?
pid=""
[ $rc -eq 0 ] || fail "layerplot87 ended with $rc: $(cat "$work/err")"
echo "window test passed${grab:+ with screenshots}"
