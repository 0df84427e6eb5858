#!/usr/bin/env bash
# `./run --version` on a fresh clone: it says once that the first build
# takes a while, builds the program it runs and no test, benchmark or tool,
# and prints the version.
# usage: tools/check_fresh_run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "fresh run check: $*" >&2; exit 1; }
git clone --quiet "$root" "$work/clone"
cd "$work/clone"
version=$(sed -n 's/^project(layerplot VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt"

./run --version >out.txt 2>err.txt || fail "./run --version failed: $(cat err.txt)"
[ "$(tail -n 1 out.txt)" = "layerplot $version" ] || fail "./run --version printed: $(tail -n 3 out.txt)"
grep -q "first time" err.txt || fail "the first build was not announced: $(cat err.txt)"
built=$(find build -maxdepth 1 -type f -executable -printf '%f\n' | sort | tr '\n' ' ')
[ "$built" = "layerplot " ] || fail "the first ./run built more than the program: $built"

./run --version >out.txt 2>err.txt || fail "the second ./run --version failed"
[ "$(cat out.txt)" = "layerplot $version" ] || fail "the second ./run printed: $(cat out.txt)"
[ ! -s err.txt ] || fail "the second ./run said: $(cat err.txt)"
echo "fresh run check: passed"
