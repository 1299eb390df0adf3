#!/bin/bash
# Runs a cross build's tests under its emulator (qemu-user, or natively when
# the build names none): the unit tests as one process, the rest by ctest.
#
#   .ci/emulated_tests.sh BUILD_DIR
#
# Starting the emulator costs a good part of a second, and ctest starts one
# process per gtest suite: once for all the unit tests is the same verdict
# for a fraction of the time. The end-to-end tests start processes anyway.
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
# One ctest entry runs a whole suite: its cases are counted from gtest's own
# lines, which only the verbose log holds; that log is shown on a failure.
ctest --test-dir "$dir" -V -j2 -LE '^unit$' >"$ctest_log" 2>&1
ctest_status=$?
grep -E '^ *[0-9]+/[0-9]+ Test +#|tests passed|^Total Test time' "$ctest_log"
[ "$ctest_status" -eq 0 ] || cat "$ctest_log"

count() { sed -nE "s/^\[  $1 *\] ([0-9]+) tests?.*/\1/p" "$unit_log" | head -n 1; }
unit_run=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$unit_log")
unit_failed=$(count FAILED) unit_skipped=$(count SKIPPED)
# Each suite's closing lines, prefixed by its ctest number; a test that is
# not a gtest program (the name check) counts as one case.
sum() { sed -nE "s/^[0-9]+: \[$1\] ([0-9]+) tests?[ ,.].*/\1/p" "$ctest_log" | awk '{ s += $1 } END { print s + 0 }'; }
other_run=$(( $(sum '==========') + $(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: TestNames\.' "$ctest_log") ))
other_failed=$(sum '  FAILED  ')
# A suite that failed without gtest's count (a crash, a time-out): unknown.
[ "$ctest_status" -ne 0 ] && [ "$other_failed" -eq 0 ] && other_failed=''

other_skipped=$(sum '  SKIPPED ')
# A program that crashed prints no count: the run shows as unknown.
total() { [ -n "$1" ] && [ -n "$2" ] && echo $(( $1 + $2 )) || echo '?'; }
echo "=== $dir: $(total "$unit_run" "$other_run") tests run," \
  "$(total "${unit_failed:-0}" "$other_failed") failed, $(( ${unit_skipped:-0} + other_skipped )) skipped"
[ "$unit_status" -eq 0 ] && [ "$ctest_status" -eq 0 ]
