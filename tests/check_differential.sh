#!/bin/sh
# Fails unless a build's test list holds the differential tests against the
# exact reference: a build that lost them would otherwise pass without them.
# Usage: tests/check_differential.sh BUILD_DIR
set -eu
list=$(ctest --test-dir "$1" -N)
status=0
for name in $(grep -v '^#' "$(dirname "$0")/differential/test_names.txt"); do
  if ! printf '%s\n' "$list" | grep -q "Test *#[0-9]*: $name\$"; then
    echo "$1 does not run $name"
    status=1
  fi
done
exit $status
