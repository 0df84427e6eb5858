#!/usr/bin/env bash
# Draws the program's icon with the program itself: an example rendered to
# PNG, its middle cut square and scaled to each size of the icon theme; an
# SVG too when the program writes SVG pictures.
# usage: make_icons.sh PROGRAM GRAPH.VXF OUT_DIR
set -euo pipefail
program=$1
graph=$2
out=$3
# The square of the picture that holds the torus, in screen pixels.
side=280 left=180 top=100
crop=${side}x${side}+${left}+${top}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out/hicolor"
"$program" --render "$graph" "$work/picture.png"
for size in 48 128 256; do
  dir="$out/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  convert "$work/picture.png" -crop "$crop" +repage -resize "${size}x${size}" \
    -strip -define png:exclude-chunks=date,time "$dir/layerplot.png"
done
# A program without an SVG output writes something else under that name.
if "$program" --render "$graph" "$work/picture.svg" 2>/dev/null && grep -q "<svg" "$work/picture.svg"; then
  dir="$out/hicolor/scalable/apps"
  mkdir -p "$dir"
  # The picture is in screen pixels: its root element shows the same square
  # as the PNGs, at 256 pixels.
  perl -0pe 's{<svg\b([^>]*)>}{my $a = $1; $a =~ s/\s(?:width|height|viewBox)="[^"]*"//g;
    qq{<svg$a width="256" height="256" viewBox="'"$left $top $side $side"'">}}e' "$work/picture.svg" >"$dir/layerplot.svg"
fi
