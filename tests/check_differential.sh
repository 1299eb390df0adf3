#!/bin/sh
# Fails unless a build runs the differential tests against the exact
# reference: each case is listed (PRUMER_CTEST_CASES=1) and its suite is an
# entry that ctest runs. A build that lost them would otherwise pass
# without them.
# Usage: tests/check_differential.sh BUILD_DIR
set -eu
suites=$(ctest --test-dir "$1" -N)
cases=$(PRUMER_CTEST_CASES=1 ctest --test-dir "$1" -N)
status=0
for name in $(grep -v '^#' "$(dirname "$0")/differential/test_names.txt"); do
  if ! printf '%s\n' "$cases" | grep -q "Test *#[0-9]*: $name\$"; then
    echo "$1 does not have $name"
    status=1
  fi
  if ! printf '%s\n' "$suites" | grep -q "Test *#[0-9]*: ${name%%.*}\$"; then
    echo "$1 does not run the suite of $name"
    status=1
  fi
done
exit $status
