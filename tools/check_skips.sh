#!/usr/bin/env bash
# Reads the JUnit file of a CTest run and fails when a script test (the real
# programs under Xvfb, in namespaces, as another user) did not run: on CI
# every part those tests need is installed, so a skip there hides a test
# that never ran. Skipped unit tests are listed and allowed.
# usage: tools/check_skips.sh JUNIT.xml
set -u
junit=${1:?usage: check_skips.sh JUNIT.xml}
[ -r "$junit" ] || { echo "check_skips: cannot read $junit"; exit 2; }
grep -q '<testcase ' "$junit" || { echo "check_skips: no test case in $junit"; exit 2; }
not_run=$(sed -n 's/.*<testcase name="\([^"]*\)".* status="notrun".*/\1/p' "$junit")
scripts=$(grep '^script\.' <<<"$not_run")
units=$(grep -v '^script\.' <<<"$not_run")
[ -z "$units" ] || { echo "unit tests skipped:"; sed 's/^/  /' <<<"$units"; }
if [ -n "$scripts" ]; then
  echo "FAILED: script tests that did not run:"
  sed 's/^/  /' <<<"$scripts"
  exit 1
fi
echo "every script test ran"
