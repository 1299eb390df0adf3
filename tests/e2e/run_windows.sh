#!/bin/sh
# Runs the end-to-end tests against the Windows build under Wine, with one
# wineserver kept alive for the whole run so each case starts in milliseconds.
# Usage: tests/e2e/run_windows.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR [gtest args]
set -eu
native=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
shift 2
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$windows/wineprefix}"
wineserver -k >/dev/null 2>&1 || true
wineserver -p || true
wineboot --init >/dev/null 2>&1 || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
PRUMER_E2E_PLATFORM=windows \
PRUMER_E2E_LAUNCHER=wine \
PRUMER_E2E_PROGRAM="$windows/prumer.exe" \
PRUMER_E2E_FAULT_INJECTOR="$windows/tests/fault_injector.exe" \
  "$native/tests/prumer_e2e_tests" "$@"
