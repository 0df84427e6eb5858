#!/usr/bin/env bash
# Pictures of the example graphs for the README, made by the program itself:
# each example drawn by --render as "Draw" shows it after Load.., and the
# animation of WAVE by --animate.
#   tools/snap_examples.sh BUILD_DIR [NAME ...]   (run from the source tree's top)
set -eu
build=$(cd "$1" && pwd)
shift
out=docs/gallery
mkdir -p "$out"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for file in examples/*.VXF; do names+=("$(basename "$file" .VXF)"); done
fi
for name in "${names[@]}"; do
    [ -f "examples/$name.VXF" ] || { echo "no example $name"; exit 1; }
    "$build/layerplot" --render "examples/$name.VXF" "$out/${name,,}.png"
    echo "$out/${name,,}.png"
    if [ "$name" = WAVE ]; then
        "$build/layerplot" --animate examples/WAVE.VXF "$out/wave.gif"
        echo "$out/wave.gif"
    fi
done
