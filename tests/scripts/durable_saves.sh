#!/usr/bin/env bash
# Saves that survive a power cut: each output's data reaches the disk before
# it is renamed over the target, and the folder after the rename. Watched
# with strace on the real programs: Save.. of a graph, a recorded animation
# file, and a picture from --render.
set -u
source_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAILED: $*"; exit 1; }
command -v strace >/dev/null || fail "strace is not installed (tools/setup.sh installs it)"

# trace PROGRAM ARGS...: the file calls of a run, one a line, in trace.txt.
trace() {
    strace -f -qq -o trace.txt -e trace=openat,fsync,fdatasync,close,rename,renameat,renameat2 \
        env LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/script.txt" "$@" >out.txt 2>err.txt ||
        fail "$(basename "$1") $*: $(cat err.txt)"
}

# in_order FILE: the temporary of FILE was opened, synced, renamed over it,
# and its folder was then opened and synced, in that order.
in_order() {
    awk -v target="$1" '
        /openat\(.*\.~[0-9]+~/ && index($0, target) { split($0, a, "= "); fd = a[2] + 0; opened = 1; next }
        opened && !synced && $0 ~ ("fsync\\(" fd "\\)") { synced = 1; next }
        synced && !renamed && /rename/ && index($0, target) { renamed = 1; next }
        renamed && !dir_open && /openat\(.*O_DIRECTORY/ { split($0, a, "= "); dfd = a[2] + 0; dir_open = 1; next }
        dir_open && $0 ~ ("fsync\\(" dfd "\\)") { done = 1 }
        END { exit done ? 0 : 1 }' trace.txt
}

for program in "$1" "$2"; do
    name=$(basename "$program")
    printf 'key s\ntext DURABLE\nkey Enter\n' >script.txt
    trace "$program"
    [ -f DURABLE.VXF ] || fail "$name: DURABLE.VXF was not saved"
    in_order DURABLE.VXF || { cat trace.txt; fail "$name: the graph was not synced before and after its rename"; }

    trace "$program" --render "$source_dir/examples/SADDLE.VXF" saddle.png
    in_order saddle.png || { cat trace.txt; fail "$name: the picture was not synced before and after its rename"; }

    # The animation file is written in place: synced before it is closed.
    # WAVE with five frames and "Save to disk" set in its animation record.
    rm -f ./*.VXF ANIMATE1.ANM
    cp "$source_dir/examples/WAVE.VXF" .
    printf '\005\000' | dd of=WAVE.VXF bs=1 seek=$((1161 + 36)) conv=notrunc status=none
    printf '\001' | dd of=WAVE.VXF bs=1 seek=$((1161 + 40)) conv=notrunc status=none
    printf 'key l\nkey Down\nkey Enter\nkey a\nkey Enter\nkey Enter\n' >script.txt
    trace "$program"
    [ -s ANIMATE1.ANM ] || fail "$name: nothing was recorded"
    awk '/openat\(.*ANIMATE1.ANM.*O_CREAT/ { split($0, a, "= "); fd = a[2] + 0; opened = 1; next }
         opened && !synced && $0 ~ ("fsync\\(" fd "\\)") { synced = 1; next }
         synced && $0 ~ ("close\\(" fd "\\)") { done = 1 }
         END { exit done ? 0 : 1 }' trace.txt || { cat trace.txt; fail "$name: the animation file was not synced"; }
done
echo "graphs and pictures reach the disk before their rename and their folder after it; animation files before they close"
