#!/usr/bin/env bash
# The headless backend chosen from the environment: the probe program reads
# the script's keys and click, the snapshot is written, and the end of the
# script ends the program with exit code 0. A script that cannot be read
# (missing, a folder) and a snapshot that cannot be written end it with exit
# code 1 and a message.
set -u
probe="$(pwd)/window_probe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/run.txt" <<'SCRIPT'
# keys, a click, a picture
key d
key Up
click 150 120
snap shot.png
text q
SCRIPT
cd "$work"
LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/run.txt" "$probe" >out 2>err
status=$?
expected="ready
key 100 32
key 0 72
click 150 120
key 113 16"
[ $status -eq 0 ] || { echo "exit code $status"; cat out err; exit 1; }
[ "$(cat out)" = "$expected" ] || { echo "expected:"; echo "$expected"; echo "read:"; cat out err; exit 1; }
[ -s shot.png ] || { echo "no snapshot written"; exit 1; }
[ "$(head -c 8 shot.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "snapshot is not a PNG"; exit 1; }

LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/missing.txt" "$probe" >out 2>err
status=$?
[ $status -eq 1 ] || { echo "missing script: exit code $status"; cat out err; exit 1; }
grep -q "Cannot read script" err || { echo "missing script: no message"; cat err; exit 1; }

mkdir folder.txt
LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/folder.txt" "$probe" >out 2>err
status=$?
[ $status -eq 1 ] || { echo "a folder as script: exit code $status"; cat out err; exit 1; }
grep -q "Cannot read script" err || { echo "a folder as script: no message"; cat err; exit 1; }

printf 'snap %s/no/such/folder/shot.png\ntext q\n' "$work" >nosnap.txt
LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/nosnap.txt" "$probe" >out 2>err
status=$?
[ $status -eq 1 ] || { echo "a failed snap: exit code $status"; cat out err; exit 1; }
[ -s err ] || { echo "a failed snap: no message"; exit 1; }

printf 'key Bogus\n' >bad.txt
LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/bad.txt" "$probe" >out 2>err
status=$?
[ $status -eq 1 ] || { echo "bad script: exit code $status"; exit 1; }
grep -q "script line 1: unknown key" err || { echo "bad script: no message"; cat err; exit 1; }
echo "headless script run passed"
