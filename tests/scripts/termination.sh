#!/usr/bin/env bash
# Ctrl+C and SIGTERM end a running program through its normal exit path
# (exit code 128 + the signal), in the middle of drawing and in the middle of
# saving; the graph file on disk is then whole, never a mix.
set -u
root=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "$*"; ls -la "$work"; exit 1; }

# Starts PROGRAM on SCRIPT, sends SIGNAL once the program has run a while,
# and gives its exit code.
interrupt() {
    LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/script.txt" "$1" >out.txt 2>err.txt &
    local pid=$!
    sleep 0.4
    kill -"$2" "$pid" 2>/dev/null
    wait "$pid"
}

for program in "$1" "$2"; do
    name=$(basename "$program")
    cp "$root/examples/SOLID.VXF" "$work/"
    # The chooser lists "[PATH...]" first; the example is the next row.
    { echo "key l"; echo "key Down"; echo "key Enter"; for i in $(seq 20000); do echo "key d"; done; } >script.txt
    interrupt "$program" TERM
    status=$?
    [ $status -eq 143 ] || fail "$name drawing: SIGTERM ended it with $status: $(cat err.txt)"
    grep -q "fatal" err.txt && fail "$name drawing: $(cat err.txt)"

    # The reference: one whole save of the default graph.
    printf 'key s\ntext KEPT\nkey Enter\nkey q\nkey y\n' >script.txt
    LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/script.txt" "$program" >/dev/null 2>&1 || fail "$name: no reference save"
    mv KEPT.VXF reference.bin
    cp reference.bin KEPT.VXF
    # The name prompt offers the last name again: Enter saves over it.
    { printf 'key s\ntext KEPT\nkey Enter\n'; for i in $(seq 20000); do printf 'key s\nkey Enter\n'; done; } >script.txt
    interrupt "$program" INT
    status=$?
    [ $status -eq 130 ] || fail "$name saving: SIGINT ended it with $status: $(cat err.txt)"
    cmp -s KEPT.VXF reference.bin || fail "$name saving: the graph file is not whole"
    [ "$(ls | wc -l)" -eq 6 ] || fail "$name saving: files were left behind"
    rm -f KEPT.VXF reference.bin SOLID.VXF
done
echo "termination requests end runs whole"
