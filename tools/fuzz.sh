#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang against both cores and
# runs each for a while on a scratch copy of its seed corpus; any finding
# fails the run and is kept in the build folder.
#   tools/fuzz.sh BUILD_DIR SECONDS [HARNESS ...]   (default: every harness)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
build=$(cd "$1" && pwd); seconds="$2"; shift 2
"$root/tools/install_packages.sh" clang libclang-rt-14-dev
CXX=clang++ cmake -S "$root" -B "$build" -DLAYERPLOT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >"$build/fuzz-build.log" 2>&1 || { tail -40 "$build/fuzz-build.log"; exit 1; }

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*_fuzz.cpp; do harnesses+=("$(basename "$f" _fuzz.cpp)"); done
fi
pids=(); names=()
for h in "${harnesses[@]}"; do
  for flavour in 48 87; do
    name="${h}_fuzz${flavour}"
    work="$build/runs/$name"
    rm -rf "$work"; mkdir -p "$work/new"
    # New inputs go to the scratch folder, never into the committed seeds.
    # A session is ended by throwing out of the program, past the frees of
    # what it was drawing: its harness does not look for leaks, whatever
    # ASAN_OPTIONS the caller exported.
    leaks=(); asan="${ASAN_OPTIONS:-}"
    if [ "$h" = session ]; then leaks=(-detect_leaks=0); asan="${asan:+$asan:}detect_leaks=0"; fi
    (cd "$work" && ASAN_OPTIONS="$asan" "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${leaks[@]}" \
       -print_final_stats=1 new "$root/fuzz/corpus/$h" >log.txt 2>&1) &
    pids+=($!); names+=("$name")
  done
done
status=0
for i in "${!pids[@]}"; do
  log="$build/runs/${names[$i]}/log.txt"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "${names[$i]}: $runs runs in ${seconds} s, nothing found"
  else
    # A harness may also stop without such a line (an error of its own); its log's end then says why.
    echo "${names[$i]}: FOUND A FAULT"; grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -5 || tail -3 "$log"
    status=1
  fi
done
exit $status
