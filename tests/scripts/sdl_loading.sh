#!/usr/bin/env bash
# SDL2 is loaded only when a window opens: neither program is linked against
# it, and --help, --version and a headless run never load it. With the
# library hidden, the window backend fails at start with a line that names
# the library and the way out, then the start-up's graphics error, exit code 1.
# Where the library cannot be hidden the test reports itself skipped (77).
set -u
lp48=$(realpath "$1"); lp87=$(realpath "$2")
fail() { echo "FAILED: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "snap $work/shot.png" >"$work/script"

for program in "$lp48" "$lp87"; do
  name=$(basename "$program")
  ldd "$program" | grep -q libSDL2 && fail "$name is linked against SDL2"
  for run in "--help" "--version"; do
    LD_DEBUG=files "$program" $run >/dev/null 2>"$work/loaded" || fail "$name $run ended with $?"
    grep -q "file=libSDL2" "$work/loaded" && fail "$name $run loaded SDL2"
  done
  (cd "$work" && LD_DEBUG=files LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/script" \
    timeout -s KILL 60 "$program" >/dev/null 2>"$work/loaded") || fail "$name headless ended with $?"
  [ -s "$work/shot.png" ] || fail "$name headless wrote no snapshot"
  grep -q "file=libSDL2" "$work/loaded" && fail "$name headless loaded SDL2"
  rm -f "$work/shot.png"
done

# A mount namespace of its own hides the library behind an empty file.
library=$(ldconfig -p | sed -n 's/.*libSDL2-2\.0\.so\.0 .*=> //p' | head -1)
if [ -z "$library" ] || ! unshare -m true 2>/dev/null; then
  echo "SKIPPED the missing library: no library or no mount namespace here"
  exit 77
fi
for program in "$lp48" "$lp87"; do
  name=$(basename "$program")
  unshare -m bash -c 'mount --bind /dev/null "$1" && shift && exec "$@"' hide "$library" \
    env -u LAYERPLOT_BACKEND DISPLAY=:99 SDL_AUDIODRIVER=dummy timeout -s KILL 20 "$program" \
    </dev/null >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -eq 1 ] || fail "$name without SDL2 ended with $rc: $(cat "$work/out" "$work/err")"
  grep -q "^$name: Cannot load libSDL2-2.0.so.0: .*LAYERPLOT_BACKEND=headless" "$work/err" ||
    fail "$name said: $(cat "$work/err")"
  [[ "$(sed -n 1p "$work/out")" == "Graphics error: "?* ]] || fail "$name first line: $(cat "$work/out")"
done
echo "sdl loading passed"
