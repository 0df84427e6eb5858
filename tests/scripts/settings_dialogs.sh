#!/usr/bin/env bash
# Options.., tIme.. and veCtors.. through the real programs: the same keys
# give the same saved graph in layerplot and layerplot87, and a graph
# that differs from one saved without the dialogs.
set -u
lp48=$(realpath "$1")
lp87=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAILED: $*"; exit 1; }

run() {  # run PROGRAM SCRIPT-TEXT
    printf '%s\n' "$2" >script.txt
    LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/script.txt" timeout -s KILL 60 "$1" >out.txt 2>err.txt
    local status=$?
    [ $status -eq 0 ] || fail "$(basename "$1") ended with exit code $status: $(cat err.txt)"
}

dialogs="key i
text ~5
key Down
text ~2
key Down
text ~7.9
key Enter
key o
key b
key Space
key s
key Space
key c
key Space
key e
key Space
key Down
key Down
text ~-50
key Enter
key c
key Space
key Down
text ~-2
key Enter"

for program in "$lp48" "$lp87"; do
    name=$(basename "$program")
    run "$program" "$dialogs
key s
text $name
key Enter"
    [ -f "$name.VXF" ] || fail "$name saved nothing"
done
run "$lp48" "key s
text PLAIN
key Enter"
cmp -s layerplot.VXF layerplot87.VXF || fail "the two programs saved different graphs"
! cmp -s layerplot.VXF PLAIN.VXF || fail "the dialogs changed nothing"
