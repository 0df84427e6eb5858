#!/usr/bin/env bash
# The command-line forms through the real programs with no display at all:
# both programs render every example to the same PNG and animate WAVE (whose
# frames differ in the last bits of the turning view), a refused run is one line and exit code 1, and Ctrl+C during an
# animation ends it with nothing written.
set -u
lp48=$1
lp87=$2
src=$3
tools=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "$*"; ls -la "$work"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY LAYERPLOT_SCRIPT
export LAYERPLOT_BACKEND=sdl

for graph in "$src"/examples/*.VXF; do
    name=$(basename "$graph" .VXF)
    "$lp48" --render "$graph" "$name.48.png" 2>err.txt || fail "layerplot --render $name: $(cat err.txt)"
    "$lp87" --render "$graph" "$name.87.png" 2>err.txt || fail "layerplot87 --render $name: $(cat err.txt)"
    cmp -s "$name.48.png" "$name.87.png" || fail "$name: the two programs render different pictures"
done
"$lp48" --animate "$src/examples/WAVE.VXF" wave48.gif VGA --fps 10 || fail "layerplot --animate"
"$lp87" --animate "$src/examples/WAVE.VXF" wave87.gif vga --fps 10 || fail "layerplot87 --animate"
for gif in wave48.gif wave87.gif; do
    [ "$(head -c 6 $gif)" = GIF89a ] || fail "$gif is no GIF"
    if command -v identify >/dev/null; then
        frames=$(identify "$gif" 2>err.txt | grep -c " GIF [0-9]*x[0-9]* 640x480+")
        [ "$frames" -eq 21 ] || fail "ImageMagick reads $frames frames of $gif: $(cat err.txt)"
    fi
done
# The animation of the gallery, byte for byte: the same frames, encoded the same.
"$lp48" --animate "$src/examples/WAVE.VXF" wave.gif || fail "layerplot --animate at the default rate"
cmp -s wave.gif "$src/docs/gallery/wave.gif" || fail "WAVE's GIF is not the gallery's docs/gallery/wave.gif"

"$lp48" --help | grep -q -- "--animate GRAPH.VXF OUT.gif" || fail "--help does not list the forms"
"$lp87" --help | grep -q -- "^  3  written, but a message" || fail "--help does not tell exit code 3"

rm -f ./*.png ./*.gif
"$lp87" --render "$src/examples/WAVE.VXF" new.png --scale 0 2>err.txt
status=$?
[ $status -eq 1 ] || fail "--scale 0 ended with exit code $status"
[ "$(cat err.txt)" = "layerplot87: --scale 0: give a whole number from 1 to 8" ] || fail "--scale 0 said: $(cat err.txt)"

# Ctrl+C between frames: exit code 130 and nothing left behind.
"$tools/make_bench_graphs" . >/dev/null || fail "make_bench_graphs"
"$lp48" --animate MESHRUN.VXF run.gif 2>err.txt &
pid=$!
sleep 0.5
kill -INT $pid
wait $pid
status=$?
[ $status -eq 130 ] || fail "Ctrl+C ended the animation with exit code $status: $(cat err.txt)"
grep -q "interrupted" err.txt || fail "Ctrl+C said: $(cat err.txt)"
[ "$(ls -A | grep -v -c '\.VXF$\|^err.txt$')" -eq 0 ] || fail "a file was left behind"
echo "command forms: all passed"
