#!/usr/bin/env bash
# Save.. and Load.. through the real programs, driven by the keys a user
# types: a name typed with an extension is saved under .VXF and offered
# again; a file written by either program loads in the other and saves back
# the same bytes; a damaged file is refused and changes nothing.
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

# A loaded graph is drawn at once; a key that is no command ends that
# drawing early, or does nothing when the picture is already finished.
settle="key z"
# The name prompt offers the last name with the cursor on its first letter.
clear_name=$(for i in $(seq 14); do echo "key Del"; done)

title_length() { od -An -tu1 -j2 -N1 "$1" | tr -d ' '; }

# GRAPH.OLD is saved as GRAPH.VXF; after Reset.. the next Save.. offers GRAPH,
# and asks before it replaces the file the new graph did not come from.
run "$lp87" "key s
text GRAPH.OLD
key Enter
key r
key y
key s
key Enter
key y"
[ -f GRAPH.VXF ] || fail "GRAPH.VXF was not written"
[ ! -e GRAPH.OLD ] || fail "GRAPH.OLD was written"
[ "$(stat -c %s GRAPH.VXF)" -eq 3483 ] || fail "GRAPH.VXF is not 3483 bytes"
[ "$(ls | grep -c -i tmp)" -eq 0 ] || fail "a temporary file was left"
[ "$(title_length GRAPH.VXF)" -eq 0 ] || fail "the second save did not go to GRAPH.VXF"

# Each program loads what the other wrote and writes the same bytes back.
for pair in "$lp87 $lp48" "$lp48 $lp87"; do
    set -- $pair
    rm -f CROSS.VXF BACK.VXF
    run "$1" "key t
text  across programs
key Enter
key s
text CROSS
key Enter"
    [ -f CROSS.VXF ] || fail "$(basename "$1") did not write CROSS.VXF"
    # The list: [PATH...], CROSS, GRAPH.
    run "$2" "key l
key Down
key Enter
$settle
key s
$clear_name
text BACK
key Enter"
    cmp -s CROSS.VXF BACK.VXF || fail "$(basename "$2") did not save back what $(basename "$1") wrote"
done

# A damaged file is refused with a message; the graph stays as it was.
head -c 1000 GRAPH.VXF >BAD.VXF
rm -f CROSS.VXF BACK.VXF GRAPH.VXF
# The list: [PATH...], BAD, BEFORE.
run "$lp48" "key s
text BEFORE
key Enter
key l
key Down
key Enter
snap $work/refused.png
key Space
key s
$clear_name
text AFTER
key Enter"
[ -f AFTER.VXF ] || fail "nothing saved after the refused load"
cmp -s BEFORE.VXF AFTER.VXF || fail "the refused load changed the graph"
[ -s refused.png ] || fail "no picture of the refusal"
echo "graph files through the programs passed"
