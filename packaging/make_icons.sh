#!/usr/bin/env bash
# Draws the program's icon with the program itself: an example rendered to
# PNG at twice the screen's size with lines three pixels wide (so that they
# still show at 48 pixels), its middle cut square and scaled to each size of
# the icon theme; and the same square in SVG.
# usage: make_icons.sh PROGRAM GRAPH.VXF OUT_DIR
set -euo pipefail
program=$1
graph=$2
out=$3
# The square of the picture that holds the torus, in screen pixels.
side=280 left=180 top=100
crop=$((2 * side))x$((2 * side))+$((2 * left))+$((2 * top))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out/hicolor"
"$program" --render "$graph" "$work/picture.png" --size 1280x960 --line-width 3
for size in 48 128 256; do
  dir="$out/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  convert "$work/picture.png" -crop "$crop" +repage -resize "${size}x${size}" \
    -strip -define png:exclude-chunks=date,time "$dir/layerplot.png"
done
"$program" --render "$graph" "$work/picture.svg"
dir="$out/hicolor/scalable/apps"
mkdir -p "$dir"
# The picture is in screen pixels: its root element shows the same square
# as the PNGs, at 256 pixels.
perl -0pe 's{<svg\b([^>]*)>}{my $a = $1; $a =~ s/\s(?:width|height|viewBox)="[^"]*"//g;
  qq{<svg$a width="256" height="256" viewBox="'"$left $top $side $side"'">}}e' "$work/picture.svg" >"$dir/layerplot.svg"
