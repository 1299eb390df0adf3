#!/bin/sh
# Runs the end-to-end tests against the Windows build under Wine, with one
# wineserver kept alive for the whole run so each case starts in milliseconds.
# Usage: tests/e2e/run_windows.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR [gtest args]
# A 64-bit build runs under the 64-bit loader itself, since the wine front
# end prefers the 32-bit loader, which a host may be unable to execute.
set -eu
native=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
shift 2
case "$("$(dirname "$0")/pe_machine.sh" "$windows/prumer.exe")" in
  x86_64) platform=windows64 loader=/usr/lib/wine/wine64 ;;
  *) platform=windows loader=wine ;;
esac
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$windows/wineprefix}"
wineserver -k >/dev/null 2>&1 || true
wineserver -p || true
"$loader" wineboot --init >/dev/null 2>&1 || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
PRUMER_E2E_PLATFORM=$platform \
PRUMER_E2E_LAUNCHER=$loader \
PRUMER_E2E_PROGRAM="$windows/prumer.exe" \
PRUMER_E2E_FAULT_INJECTOR="$windows/tests/fault_injector.exe" \
  "$native/tests/prumer_e2e_tests" "$@"
