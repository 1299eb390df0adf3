#!/bin/bash
# Runs every fuzz target of a build for a bounded time on a copy of its seed
# corpus; a finding fails the run and leaves its input in the build folder.
# Two targets run at a time (PRUMER_FUZZ_JOBS changes it): each is one
# process, and one at a time left a core idle.
# Usage: tests/fuzz/run_fuzzers.sh BUILD_DIR SECONDS
set -eu
build=$(cd "$1" && pwd)
seconds=$2
jobs=${PRUMER_FUZZ_JOBS:-2}
here=$(cd "$(dirname "$0")" && pwd)

# One target: its verdict in its work folder, for the report below.
fuzz() {
  local fuzzer=$1 work=$2
  if (cd "$work" && "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 corpus >log 2>&1); then
    echo ok >"$work/verdict"
  else
    echo failed >"$work/verdict"
  fi
}

works=()
for fuzzer in "$build"/tests/fuzz/*_fuzz; do
  name=$(basename "$fuzzer" _fuzz)
  work="$build/fuzz-$name"
  rm -rf "$work" && mkdir -p "$work/corpus"
  cp "$here/corpus/$name"/* "$work/corpus/"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "--- $name: $seconds s"
  fuzz "$fuzzer" "$work" &
  works+=("$work")
done
wait

status=0
for work in "${works[@]}"; do
  echo "--- ${work##*/fuzz-}: $(cat "$work/verdict" 2>/dev/null || echo 'no verdict')"
  if [ "$(cat "$work/verdict" 2>/dev/null)" != ok ]; then
    status=1
    tail -40 "$work/log"
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/log" || true
done
exit $status
