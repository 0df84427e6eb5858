#!/usr/bin/env bash
# A window test whose Xvfb does not start counts as skipped, never passed:
# with a stand-in Xvfb that ends at once first on PATH, both window scripts
# end with the skip code 77, CTest reports the window test skipped, and the
# skip check that CI runs on CTest's JUnit file fails on it (and passes a run
# where every script test ran).
set -u
lp48=$1; lp87=$2; src=$3
build=$(pwd)
fail() { echo "FAILED: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
printf '#!/bin/sh\necho "stand-in Xvfb: no display" >&2\nexit 1\n' >"$work/bin/Xvfb"
chmod +x "$work/bin/Xvfb"
export PATH="$work/bin:$PATH"

for script in window_test program_window; do
  bash "$src/tests/scripts/$script.sh" "$lp48" "$lp87" "$src" >"$work/out" 2>&1
  rc=$?
  [ $rc -eq 77 ] || fail "$script ended with $rc under a stand-in Xvfb: $(cat "$work/out")"
  grep -q "SKIPPED" "$work/out" || fail "$script did not say it skipped: $(cat "$work/out")"
done

# CTest runs from a copy of the build's test list, so that its logs do not
# overwrite those of the CTest run this test is part of.
mkdir "$work/ctest"
cp "$build/CTestTestfile.cmake" "$work/ctest/"
ctest --test-dir "$work/ctest" -R '^script\.window_test$' --output-junit "$work/skipped.xml" >"$work/ctest.out" 2>&1
grep -q "script.window_test .*Skipped" "$work/ctest.out" || fail "CTest did not report a skip: $(cat "$work/ctest.out")"
bash "$src/tools/check_skips.sh" "$work/skipped.xml" >"$work/check.out"
rc=$?
[ $rc -eq 1 ] || fail "the skip check ended with $rc on a skipped window test: $(cat "$work/check.out")"
grep -q "script.window_test" "$work/check.out" || fail "the skip check did not name the test: $(cat "$work/check.out")"

ctest --test-dir "$work/ctest" -R '^script\.include_table$' --output-junit "$work/ran.xml" >/dev/null 2>&1
bash "$src/tools/check_skips.sh" "$work/ran.xml" >"$work/check.out" || fail "the skip check failed a run with no skip: $(cat "$work/check.out")"
bash "$src/tools/check_skips.sh" "$work/missing.xml" >/dev/null && fail "the skip check passed without a JUnit file"
echo "window tests skip, and the skip check fails on that"
