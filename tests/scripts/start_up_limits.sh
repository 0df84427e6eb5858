#!/usr/bin/env bash
# What the programs do with a bad environment and too little memory, before
# anything else runs: a value that is not valid is one line naming the
# variable and what it takes, with exit code 2; an address space too small
# to start ends with run-time error 203 and one line, never an abort.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAILED: $*"; exit 1; }
printf 'key d\n' >script.txt

for program in "$1" "$2"; do
    name=$(basename "$program")
    while read -r variable value; do
        env LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT=script.txt "$variable=$value" "$program" >out.txt 2>err.txt
        status=$?
        [ $status -eq 2 ] || fail "$name $variable=$value ended with $status"
        [ "$(wc -l <err.txt)" -eq 1 ] || fail "$name $variable=$value: $(cat err.txt)"
        grep -q "^$name: $variable=.* is not valid; it takes " err.txt || fail "$name $variable=$value: $(cat err.txt)"
        [ -s out.txt ] && fail "$name $variable=$value wrote: $(cat out.txt)"
    done <<'CASES'
LAYERPLOT_HEAP 99999999999999999999
LAYERPLOT_HEAP -1
LAYERPLOT_HEAP 12k
LAYERPLOT_HEAP 1099511627777
LAYERPLOT_FPS 1001
LAYERPLOT_FPS -5
LAYERPLOT_FPS 3.5
LAYERPLOT_BACKEND Headless
LAYERPLOT_BACKEND window
CASES
    for good in "LAYERPLOT_HEAP=0" "LAYERPLOT_HEAP=1099511627776" "LAYERPLOT_FPS=0" "LAYERPLOT_FPS=1000" \
                "LAYERPLOT_HEAP=" "LAYERPLOT_FPS=" "LAYERPLOT_BACKEND=headless"; do
        env LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT=script.txt "$good" "$program" >/dev/null 2>err.txt ||
            fail "$name $good refused: $(cat err.txt)"
    done
    env LAYERPLOT_BACKEND= "$program" --version >/dev/null 2>&1
    [ $? -eq 0 ] || fail "$name: --version answers whatever the environment holds"

    # The sanitizers reserve more address space than any such limit allows.
    if ASAN_OPTIONS=help=1 "$program" --version 2>&1 | grep -q AddressSanitizer; then continue; fi
    # From too little to load at all up to enough: every run is refused by
    # the loader (127), ends with 203 and one line, or runs to its end. Below
    # the first limit the loader answers at all, it may itself fall over
    # (a segmentation fault with nothing written, before the program runs);
    # how far up that reaches follows the size of the program.
    seen_203=0
    loader_answered=0
    for kib in $(seq 2500 100 16000); do
        (ulimit -v "$kib"; LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT=script.txt exec "$program") >out.txt 2>err.txt
        status=$?
        [ $status -ne 139 ] && loader_answered=1
        case $status in
            139) [ $loader_answered -eq 0 ] && [ ! -s err.txt ] ||
                     fail "$name under $kib KiB ended with $status: $(head -c 400 err.txt)" ;;
            127|0) ;;
            203) seen_203=1
                 [ "$(cat err.txt)" = "$name: not enough memory to start (run-time error 203)" ] ||
                     fail "$name under $kib KiB: $(cat err.txt)" ;;
            *) fail "$name under $kib KiB ended with $status: $(head -c 400 err.txt)" ;;
        esac
    done
    [ $seen_203 -eq 1 ] || fail "$name: no limit gave run-time error 203"
done
echo "bad environment values refused with exit code 2; too little memory ends with 203"
