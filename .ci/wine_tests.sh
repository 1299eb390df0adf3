#!/bin/bash
# Runs a Windows build's tests under Wine, trying again only what Wine
# itself failed to start.
#
#   .ci/wine_tests.sh unit LOADER WINDOWS_BUILD_DIR
#   .ci/wine_tests.sh e2e NATIVE_BUILD_DIR WINDOWS_BUILD_DIR
#
# The unit tests run as one Wine process: starting Wine costs a second or
# more, and once per test (as ctest would) that was most of the stage.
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

log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Runs a test program (the command in "$@") and, where it failed, tries
# again the tests that Wine could not start: the whole program when none of
# its tests ran, else those whose messages show a Wine start-up failure.
run_gtest() {
  "$@" 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] && return 0
  if ! grep -q '^\[ RUN      \] ' "$log"; then
    if grep -Eq "^$wine_says" "$log"; then
      echo "=== Wine could not start the test program; one more try of the whole run"
      "$@"
      return
    fi
    return 1
  fi
  local verdicts
  verdicts=$(awk -v pattern="(^|\")$wine_says" '
    /^\[ RUN      \] / { name = $4; wine = 0; next }
    $0 ~ pattern { wine = 1 }
    /^\[  FAILED  \] / && ($4 == name || $4 == name ",") { print name, wine ? "wine" : "test"; name = "" }
  ' "$log")
  if [ -z "$verdicts" ]; then
    echo "=== the test program failed without naming a failed test (a crash or a time-out)"
    return 1
  fi
  if grep -q ' test$' <<<"$verdicts"; then
    echo "=== failed on their own account:"
    grep ' test$' <<<"$verdicts" | sed 's/ test$//'
    return 1
  fi
  echo "=== Wine could not start the program in these; one more try:"
  sed 's/ wine$//' <<<"$verdicts"
  "$@" --gtest_filter="$(sed 's/ wine$//' <<<"$verdicts" | paste -sd:)"
}

case "${1:-}" in
  unit)
    loader=$2 dir=$3
    run_gtest "$loader" "$dir/tests/prumer_unit_tests.exe" || exit 1
    # The one native test of the build: its test names.
    ctest --test-dir "$dir" --output-on-failure -R '^TestNames\.'
    ;;
  e2e)
    native=$2 windows=$3
    run_gtest "$(dirname "$0")/../tests/e2e/run_windows.sh" "$native" "$windows"
    ;;
  *)
    echo "usage: $0 unit LOADER WINDOWS_BUILD_DIR | e2e NATIVE_BUILD_DIR WINDOWS_BUILD_DIR" >&2
    exit 2
    ;;
esac
