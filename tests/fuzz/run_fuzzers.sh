#!/bin/sh
# Runs every fuzz target of a build for a bounded time on a copy of its seed
# corpus; a finding fails the run and leaves its input in the build folder.
# Usage: tests/fuzz/run_fuzzers.sh BUILD_DIR SECONDS
set -eu
build=$(cd "$1" && pwd)
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
status=0
for fuzzer in "$build"/tests/fuzz/*_fuzz; do
  name=$(basename "$fuzzer" _fuzz)
  work="$build/fuzz-$name"
  rm -rf "$work" && mkdir -p "$work/corpus"
  cp "$here/corpus/$name"/* "$work/corpus/"
  echo "--- $name: $seconds s"
  if ! (cd "$work" && "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 corpus >log 2>&1); then
    status=1
    tail -40 "$work/log"
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/log" || true
done
exit $status
