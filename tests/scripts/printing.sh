#!/usr/bin/env bash
# priNt through the real programs: layerplot and layerplot87 send the same
# bytes to the printer file for the same picture, on both printers.
set -u
lp48=$(realpath "$1"); lp87=$(realpath "$2"); source_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# print PROGRAM FOLDER GRAPH WORDS...: the graph loaded (none: the start
# graph), then printed from the print menu; the printout is FOLDER/LPT1.PRN.
print() {
    local program=$1 folder=$2 graph=$3
    shift 3
    mkdir -p "$folder"
    if [ "$graph" = none ]; then
        printf 'key n\nkey Enter\n' >"$folder/script"
    else
        cp "$source_dir/examples/$graph.VXF" "$folder/"
        # The list: [PATH...], then the one graph.
        printf 'key l\nkey Down\nkey Enter\nkey n\nkey Enter\n' >"$folder/script"
    fi
    (cd "$folder" && LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$folder/script" \
        LAYERPLOT_PRINTER="$folder/LPT1.PRN" timeout -s KILL 60 "$program" "$@" >/dev/null 2>&1)
    local rc=$?
    [ $rc -eq 0 ] || fail "$(basename "$program") $graph $* ended with $rc"
    [ -s "$folder/LPT1.PRN" ] || fail "$(basename "$program") $graph $* printed nothing"
}

for graph in none VORTEX SOLID; do
    for words in "" LASER "EGA LASER" CGAHIGH; do
        name="$graph-${words// /-}"
        print "$lp48" "$work/48/$name" "$graph" $words
        print "$lp87" "$work/87/$name" "$graph" $words
        cmp -s "$work/48/$name/LPT1.PRN" "$work/87/$name/LPT1.PRN" || fail "$name: the printouts differ"
    done
done
for graph in VORTEX SOLID; do
    ! cmp -s "$work/48/none-/LPT1.PRN" "$work/48/$graph-/LPT1.PRN" || fail "$graph was not loaded before printing"
done
# A dot-matrix printout of the VGA screen: 80 lines of 486 bytes and 9 more.
size=$(stat -c %s "$work/48/none-/LPT1.PRN")
[ "$size" -eq 38889 ] || fail "the dot-matrix printout has $size bytes"
# printout_png draws the paper: the VGA screen turned, 480 dots across and
# 640 rows down for the laser printer; a file that is not a printout is refused.
viewer="$(pwd)/printout_png"
"$viewer" "$work/48/none-LASER/LPT1.PRN" "$work/page.png" || fail "printout_png refused a laser printout"
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
[ "$(png_size "$work/page.png")" = "480x640" ] || fail "the laser page is $(png_size "$work/page.png")"
"$viewer" "$work/48/none-/LPT1.PRN" "$work/page.png" || fail "printout_png refused a dot-matrix printout"
# One printer file may hold jobs of both languages, one below the other.
cat "$work/48/none-LASER/LPT1.PRN" "$work/48/none-/LPT1.PRN" "$work/48/none-LASER/LPT1.PRN" >"$work/both.PRN"
"$viewer" "$work/both.PRN" "$work/both.png" || fail "printout_png refused jobs of both languages"
"$viewer" "$work/48/none-/LPT1.PRN" "$work/dots.png"
dots_height=$(png_size "$work/dots.png" | cut -dx -f2)
[ "$(png_size "$work/both.png" | cut -dx -f2)" -eq $((640 + dots_height + 640)) ] ||
    fail "the three jobs are not one below the other: $(png_size "$work/both.png")"
printf 'not a printout' >"$work/junk.PRN"
! "$viewer" "$work/junk.PRN" "$work/junk.png" 2>/dev/null || fail "printout_png took a file that is no printout"

# A printer that never answers (a pipe nobody reads) fails the job within
# the deadline with a box, as a printer that cannot be opened does (each box
# names its device and reason), and the program goes on to the end of its
# script.
mkfifo "$work/pipe"
mkdir -p "$work/never" "$work/folder"
printf 'key n\nkey Enter\nsnap box.png\nkey Enter\nsnap closed.png\nkey d\n' >"$work/never/script"
cp "$work/never/script" "$work/folder/script"
for case in never folder; do
    device="$work/pipe"
    [ "$case" = folder ] && device="$work/folder"
    started=$SECONDS
    (cd "$work/$case" && LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT=script LAYERPLOT_PRINTER="$device" \
        timeout -s KILL 60 "$lp48" >/dev/null 2>&1) || fail "$case: the program did not go on after the print"
    [ $((SECONDS - started)) -lt 30 ] || fail "$case: the print took $((SECONDS - started)) s"
done
for case in never folder; do
    [ -s "$work/$case/box.png" ] && ! cmp -s "$work/$case/box.png" "$work/$case/closed.png" ||
        fail "$case: no box for the failed print"
done
echo "same printouts from both programs; printout_png draws them; a silent printer fails the job"
