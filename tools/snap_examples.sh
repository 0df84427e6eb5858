#!/usr/bin/env bash
# Pictures of the example graphs for the README, made by the program itself:
# for each example a headless script opens "Load..", picks the file in the
# chooser as a user would, lets the picture finish and snaps the screen.
#   tools/snap_examples.sh BUILD_DIR [NAME ...]   (run from the source tree's top)
set -eu
build=$(cd "$1" && pwd)
shift
src=$(pwd)
out="$src/docs/gallery"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$src"/examples/*.VXF "$work"/
cd "$work"
# The chooser lists "[PATH...]" and then the files sorted by name.
mapfile -t listed < <(ls *.VXF | sed 's/\.VXF$//' | LC_ALL=C sort)
names=("$@")
[ ${#names[@]} -gt 0 ] || names=("${listed[@]}")
for name in "${names[@]}"; do
    downs=0
    for i in "${!listed[@]}"; do [ "${listed[$i]}" = "$name" ] && downs=$((i + 1)); done
    [ $downs -gt 0 ] || { echo "no example $name"; exit 1; }
    {
        echo "key l"
        for ((i = 0; i < downs; i++)); do echo "key Down"; done
        echo "key Enter"
        # The loaded graph is drawn at once; pointer moves change nothing and
        # give the drawing its time before the snapshot.
        for ((i = 0; i < 3000; i++)); do echo "move 639 $((i % 2 + 470))"; done
        echo "key Space"
        echo "move 639 470"
        echo "snap $out/${name,,}.png"
    } >script.txt
    LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/script.txt" "$build/layerplot"
    echo "docs/gallery/${name,,}.png"
done
