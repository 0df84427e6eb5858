#!/usr/bin/env bash
# Pictures of the example graphs for the README, made by the program itself:
# each example drawn by --render as "Draw" shows it after Load.., and the
# animation of WAVE by --animate; without names, also the two pictures of
# "Make your first graph", from the keys in docs/first_graph.txt.
#   tools/snap_examples.sh BUILD_DIR [NAME ...]   (run from the source tree's top)
set -eu
build=$(cd "$1" && pwd)
shift
out=docs/gallery
mkdir -p "$out"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for file in examples/*.VXF; do names+=("$(basename "$file" .VXF)"); done
    scratch=$(mktemp -d)
    (cd "$scratch" && LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$OLDPWD/docs/first_graph.txt" "$build/layerplot")
    cp "$scratch/first_graph_editor.png" "$scratch/first_graph.png" docs/
    rm -r "$scratch"
    echo docs/first_graph_editor.png docs/first_graph.png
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
