#!/usr/bin/env bash
# View.. and sHift.. in both programs, run headless from scripts: turning
# and zooming the view and then reverting it draws the same picture as
# before, turning it draws another one, and a shift there and back again
# changes nothing while a shift moves the picture; the view turned live by a
# drag, the wheel and View.. is the picture D draws.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

run() {  # program, name; the script comes on standard input
    cat >"$2.txt"
    LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/$2.txt" "$1" >"$2.out" 2>"$2.err"
    local status=$?
    [ $status -eq 0 ] || { echo "$2: exit code $status"; cat "$2.out" "$2.err"; exit 1; }
    [ -s "$2.png" ] || { echo "$2: no snapshot"; exit 1; }
}

for program in "$1" "$2"; do
    run "$program" plain <<'SCRIPT'
key d
snap plain.png
SCRIPT
    run "$program" there_and_back <<'SCRIPT'
key v
key Right
key Up
key PgUp
key Pad5
key Enter
key d
snap there_and_back.png
SCRIPT
    run "$program" turned <<'SCRIPT'
key v
key Right
key Enter
key d
snap turned.png
SCRIPT
    run "$program" shifted_back <<'SCRIPT'
key h
key Right
key Down
key Enter
key h
key Left
key Up
key Enter
key d
snap shifted_back.png
SCRIPT
    run "$program" shifted <<'SCRIPT'
key h
key Right
key Enter
key d
snap shifted.png
SCRIPT
    # the view turned live: a drag, the wheel and View.. leave the picture D
    # draws (the bar hidden before, as its marked row is another)
    run "$program" dragged <<'SCRIPT'
move 100 400
down
move 160 380
move 200 300
up
wheel 1
key v
key Ins
key Right
key Esc
key Space
snap dragged.png
key d
snap dragged_drawn.png
SCRIPT
    cmp -s dragged.png dragged_drawn.png || { echo "$program: the live view is not the picture D draws"; exit 1; }
    cmp -s plain.png dragged.png && { echo "$program: the drag did not turn the picture"; exit 1; }
    cmp -s plain.png there_and_back.png || { echo "$program: reverting the view changed the picture"; exit 1; }
    cmp -s plain.png shifted_back.png || { echo "$program: shifting there and back changed the picture"; exit 1; }
    cmp -s plain.png turned.png && { echo "$program: the turned view drew the same picture"; exit 1; }
    cmp -s plain.png shifted.png && { echo "$program: the shifted picture did not move"; exit 1; }
done
echo "view commands passed"
