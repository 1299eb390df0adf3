#!/bin/bash
# Runs a Windows build's tests under Wine, trying again only what Wine
# itself failed to start.
#
#   .ci/wine_tests.sh ctest WINDOWS_BUILD_DIR
#   .ci/wine_tests.sh e2e NATIVE_BUILD_DIR WINDOWS_BUILD_DIR
#
# Wine on a fresh prefix now and then cannot start a program at all: its
# loader, its server or the prefix is not ready, and it says so on standard
# error in one of the lines below. A test that failed that way, and only
# that way, gets one more try, and the log names it. Any other failure (an
# assertion, a crash, a time-out) fails the run at once.
set -uo pipefail

# What Wine prints when a program could not be started: as a line of its
# own, or quoted in a test's message about what the program wrote.
wine_says='(wine: (could not load|cannot find|failed to|could not exec|chdir to|a wine server seems)|wine client error|wineserver: )'
wine_start_failure="^$wine_says"

log=$(mktemp)
trap 'rm -f "$log"' EXIT

case "$1" in
  ctest)
    dir=$2
    ctest --test-dir "$dir" --output-on-failure -j2 2>&1 | tee "$log"
    [ "${PIPESTATUS[0]}" -eq 0 ] && exit 0
    failed="$dir/Testing/Temporary/LastTestsFailed.log"
    if [ ! -s "$failed" ]; then
      # No test ran: a test list that could not be made, which is a start
      # of the test program too.
      if grep -Eq "$wine_start_failure" "$log"; then
        echo "=== Wine could not start the test program; one more try of the whole run"
        exec ctest --test-dir "$dir" --output-on-failure -j2
      fi
      exit 1
    fi
    # Each failed test: whether its output is a start-up failure of Wine's
    # (a Wine start-up line, and no test of the program ever ran).
    verdicts=$(awk -v pattern="$wine_start_failure" '
      /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); started = 0; wine = 0; next }
      /^\[ RUN      \]/ { started = 1 }
      $0 ~ pattern { wine = 1 }
      /^Test Failed\./ { print name, (wine && !started) ? "wine" : "test" }
    ' "$dir/Testing/Temporary/LastTest.log")
    if [ -z "$verdicts" ] || grep -q ' test$' <<<"$verdicts"; then
      echo "=== failed on their own account:"
      grep ' test$' <<<"$verdicts" | sed 's/ test$//'
      exit 1
    fi
    names=$(sed 's/ wine$//; s/[].[\\*^$+?(){}|]/\\&/g' <<<"$verdicts" | paste -sd'|')
    echo "=== Wine could not start these; one more try:"
    sed 's/ wine$//' <<<"$verdicts"
    exec ctest --test-dir "$dir" --output-on-failure -R "^($names)\$"
    ;;
  e2e)
    native=$2 windows=$3
    "$(dirname "$0")/../tests/e2e/run_windows.sh" "$native" "$windows" 2>&1 | tee "$log"
    [ "${PIPESTATUS[0]}" -eq 0 ] && exit 0
    # The runner is native; a program that Wine could not start shows in the
    # failed test's messages, which print what the program wrote.
    verdicts=$(awk -v pattern="(^|\")$wine_says" '
      /^\[ RUN      \] / { name = $4; wine = 0; next }
      $0 ~ pattern { wine = 1 }
      /^\[  FAILED  \] / && ($4 == name || $4 == name ",") { print name, wine ? "wine" : "test"; name = "" }
    ' "$log")
    if [ -z "$verdicts" ] || grep -q ' test$' <<<"$verdicts"; then
      echo "=== failed on their own account:"
      grep ' test$' <<<"$verdicts" | sed 's/ test$//'
      exit 1
    fi
    echo "=== Wine could not start the program in these; one more try:"
    sed 's/ wine$//' <<<"$verdicts"
    exec "$(dirname "$0")/../tests/e2e/run_windows.sh" "$native" "$windows" \
      --gtest_filter="$(sed 's/ wine$//' <<<"$verdicts" | paste -sd:)"
    ;;
  *)
    echo "usage: $0 ctest WINDOWS_BUILD_DIR | e2e NATIVE_BUILD_DIR WINDOWS_BUILD_DIR" >&2
    exit 2
    ;;
esac
