#!/usr/bin/env bash
# layerplot and layerplot87 show the same screens for the same script.
set -u
lp48=$(realpath "$1"); lp87=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/script" <<'SCRIPT'
snap start.png
key Up
key Up
snap rows.png
move 575 94
snap hover.png
key t
snap title.png
key ~
text Same for both
key Enter
snap titled.png
key d
snap drawn.png
key b
key Space
snap hidden.png
key r
snap reset.png
key n
snap kill.png
key y
snap after_reset.png
key q
snap quit.png
key y
SCRIPT
for program in "$lp48" "$lp87"; do
  mkdir -p "$work/$(basename "$program")"
  (cd "$work/$(basename "$program")" && LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/script" \
    timeout -s KILL 60 "$program" >/dev/null 2>&1)
  rc=$?
  [ $rc -eq 0 ] || { echo "FAILED: $(basename "$program") ended with $rc"; exit 1; }
done
a="$work/$(basename "$lp48")"; b="$work/$(basename "$lp87")"
for png in start rows hover title titled drawn hidden reset kill after_reset quit; do
  [ -s "$a/$png.png" ] || { echo "FAILED: no $png.png"; exit 1; }
  cmp -s "$a/$png.png" "$b/$png.png" || { echo "FAILED: $png.png differs"; exit 1; }
done
echo "same screens from both programs"
