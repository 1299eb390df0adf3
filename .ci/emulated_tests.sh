#!/bin/bash
# Runs a cross build's tests under its emulator (qemu-user, or natively when
# the build names none): the unit tests as one process, the rest by ctest.
#
#   .ci/emulated_tests.sh BUILD_DIR
#
# Starting the emulator costs a good part of a second, and ctest starts one
# process per test: once for the whole unit suite is the same verdict for
# a fraction of the time. The end-to-end tests start processes anyway.
# The last line gives the tests run, failed and skipped, for ports.sh.
set -uo pipefail
dir=$1
emulator=$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$dir/CMakeCache.txt")
# The cache holds it as a CMake list: the emulator and its arguments.
emulator=${emulator//;/ }
unit_log=$(mktemp) ctest_log=$(mktemp)
trap 'rm -f "$unit_log" "$ctest_log"' EXIT

# Where ctest would run each unit test.
(cd "$dir/tests" && $emulator ./prumer_unit_tests) 2>&1 | tee "$unit_log"
unit_status=${PIPESTATUS[0]}
ctest --test-dir "$dir" --output-on-failure -j2 -LE '^unit$' 2>&1 | tee "$ctest_log"
ctest_status=${PIPESTATUS[0]}

count() { sed -nE "s/^\[  $1 *\] ([0-9]+) tests?.*/\1/p" "$unit_log" | head -n 1; }
unit_run=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$unit_log")
unit_failed=$(count FAILED) unit_skipped=$(count SKIPPED)
summary=$(grep -E '^[0-9]+% tests passed' "$ctest_log" | tail -n 1)
other_run=$(sed -nE 's/.* out of ([0-9]+).*/\1/p' <<<"$summary")
other_failed=$(sed -nE 's/.*, ([0-9]+) tests failed.*/\1/p' <<<"$summary")
other_skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$ctest_log")
# A program that crashed prints no count: the run shows as unknown.
total() { [ -n "$1" ] && [ -n "$2" ] && echo $(( $1 + $2 )) || echo '?'; }
echo "=== $dir: $(total "$unit_run" "$other_run") tests run," \
  "$(total "${unit_failed:-0}" "$other_failed") failed, $(( ${unit_skipped:-0} + other_skipped )) skipped"
[ "$unit_status" -eq 0 ] && [ "$ctest_status" -eq 0 ]
