#!/usr/bin/env bash
# The text form of a graph through the real programs: a hand-written text
# draws the picture of the same graph made in the editors; Load.. lists and
# loads a .toml file, Save.. writes one; --convert makes whole files or
# nothing; a refused text is one line with its line and column.
set -u
lp48=$1
lp87=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "$*"; ls -la "$work"; exit 1; }

run() {  # run PROGRAM SCRIPT-TEXT
    printf '%s\n' "$2" >script.txt
    LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/script.txt" "$1" >out.txt 2>err.txt
    local status=$?
    [ $status -eq 0 ] || fail "$(basename "$1") ended with exit code $status: $(cat err.txt)"
}

tabs=$(for i in $(seq 9); do echo "key Tab"; done)
clear_name=$(for i in $(seq 14); do echo "key Del"; done)
printf '[[layer]]\nz = "x^2-y^2"\n' >hand.toml

for lp in "$lp48" "$lp87"; do
    name=$(basename "$lp")
    rm -f ED.VXF OUT.toml ./*.png
    # The saddle made in the editors on a new graph, saved as ED.VXF.
    run "$lp" "key r
key y
key y
$tabs
text ~x^2-y^2
key Enter
key Esc
key s
$clear_name
text ED
key Enter"
    [ -f ED.VXF ] || fail "$name: ED.VXF was not saved"
    "$lp" --render ED.VXF editors.png || fail "$name: --render ED.VXF failed"
    "$lp" --render hand.toml hand.png || fail "$name: --render hand.toml failed"
    cmp -s editors.png hand.png || fail "$name: the hand-written text draws another picture"

    # Load.. lists [PATH...], ED, hand.toml; the text loads and draws as the
    # binary file of the same graph does, and Save.. under a name ending in
    # .toml writes the text form.
    run "$lp" "key l
key Down
key Enter
key d
snap ed_loaded.png"
    run "$lp" "key l
key Down
key Down
key Enter
key d
snap loaded.png
key s
$clear_name
text OUT.toml
key Enter"
    cmp -s loaded.png ed_loaded.png || fail "$name: Load.. of hand.toml shows another picture than ED.VXF"
    [ -f OUT.toml ] || fail "$name: Save.. did not write OUT.toml"
    "$lp" --convert hand.toml converted.toml || fail "$name: --convert failed"
    cmp -s OUT.toml converted.toml || fail "$name: the saved text is not the converted one"
    "$lp" --convert OUT.toml back.VXF && "$lp" --convert back.VXF again.toml || fail "$name: the round trip failed"
    cmp -s OUT.toml again.toml || fail "$name: text to binary and back changed the text"

    # Refused: one line naming the place, exit code 1, nothing written.
    printf '[[layer]]\nz = "x^2 -* y"\n' >bad.toml
    "$lp" --convert bad.toml bad.VXF 2>err.txt && fail "$name: a bad text was converted"
    [ ! -e bad.VXF ] || fail "$name: a refused conversion wrote a file"
    grep -q 'bad.toml:2:11: "z" of \[\[layer\]\] 1 is not a formula' err.txt || fail "$name: $(cat err.txt)"
    [ "$(wc -l <err.txt)" -eq 1 ] || fail "$name: more than one line: $(cat err.txt)"
    "$lp" --convert missing.toml out.VXF 2>err.txt && fail "$name: a missing file was converted"
    [ ! -e out.VXF ] || fail "$name: a missing input wrote a file"
done
echo "graph texts kept"
