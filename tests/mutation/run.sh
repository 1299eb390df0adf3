#!/bin/bash
# Puts small slips into the number path one at a time and asks whether the
# differential tests against the exact reference notice. Each slip is a
# patch in mutants/; its header names the build it needs (x87 or soft) and,
# for a slip that cannot change any output, why (equivalent: ...).
#
# The tree is copied into the work folder, so the checkout is never
# patched; each build there is made once and then rebuilt only where a
# patch touches it. A mutant is killed when a differential test fails,
# and the first one to fail is named. An equivalent mutant must survive;
# any other that survives fails the run.
#
# Usage: tests/mutation/run.sh [--work DIR] [--cases N] [MUTANT...]
#   MUTANT: a patch's name or number (default: all of them)
#   --cases: random cases per differential test (default 20000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$root/build-mutation
cases=20000
selected=()
while [ $# -gt 0 ]; do
  case $1 in
    --work) work=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) selected+=("$1"); shift ;;
  esac
done

patches=()
for patch in "$here"/mutants/*.patch; do
  name=$(basename "$patch" .patch)
  if [ ${#selected[@]} -eq 0 ]; then
    patches+=("$patch")
    continue
  fi
  for want in "${selected[@]}"; do
    if [ "$name" = "$want" ] || [ "${name%%-*}" = "$want" ] || [ "${name#*-}" = "$want" ]; then patches+=("$patch"); fi
  done
done
[ ${#patches[@]} -gt 0 ] || { echo "no mutant matches: ${selected[*]}"; exit 2; }
export PRUMER_DIFFERENTIAL_CASES=$cases

# The differential tests, exactly those that every build must run.
filter=$(grep -v '^#' "$root/tests/differential/test_names.txt" | paste -sd: -)

tree=$work/tree
mkdir -p "$tree"
# By content, and a changed file gets a new time: a file put back with its
# older time would leave objects built from a mutant looking up to date.
rsync -r --links --checksum --delete --exclude '/build*' --exclude '/.git' "$root/" "$tree/"

# Builds a variant once, and checks that the unmutated tree passes there:
# otherwise every mutant would look killed.
declare -A ready
prepare() {
  local backend=$1 dir=$work/$1
  [ -n "${ready[$backend]:-}" ] && return 0
  if [ ! -f "$dir/build.ninja" ]; then
    # A slip that draws a warning is still a slip for the tests to catch.
    cmake -S "$tree" -B "$dir" -G Ninja -DPRUMER_EXTENDED="$backend" -DPRUMER_WERROR=OFF >/dev/null
  fi
  cmake --build "$dir" --target prumer_unit_tests >/dev/null
  if ! "$dir/tests/prumer_unit_tests" --gtest_filter="$filter" >"$work/baseline-$backend.log" 2>&1; then
    echo "the unmutated $backend build fails its differential tests: see $work/baseline-$backend.log"
    exit 1
  fi
  ready[$backend]=1
}

printf '%-34s %-5s %-66s %5s\n' mutant build "killed by" s
status=0
for patch in "${patches[@]}"; do
  name=$(basename "$patch" .patch)
  backend=$(sed -n 's/^# build: //p' "$patch")
  equivalent=$(sed -n 's/^# equivalent: //p' "$patch")
  prepare "$backend"
  dir=$work/$backend
  start=$(date +%s)
  (cd "$tree" && patch -s -p1 <"$patch")
  verdict=
  if ! cmake --build "$dir" --target prumer_unit_tests >"$work/$name.build.log" 2>&1; then
    verdict="(does not build)"
  else
    log=$work/$name.log
    # A slip can make a loop endless: that counts as killed, by the time.
    if timeout 900 "$dir/tests/prumer_unit_tests" --gtest_filter="$filter" --gtest_fail_fast >"$log" 2>&1; then
      verdict=survived
    else
      verdict=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\).*/\1/p' "$log" | head -1)
      [ -n "$verdict" ] || verdict="(crashed or timed out)"
    fi
  fi
  (cd "$tree" && patch -s -R -p1 <"$patch")
  if [ "$verdict" = survived ] && [ -n "$equivalent" ]; then
    verdict="survived: equivalent"
  elif [ "$verdict" = survived ] || [ -n "$equivalent" ] || [ "$verdict" = "(does not build)" ]; then
    # A survivor, an "equivalent" one that a test tells apart, or a patch
    # that no longer fits the code: the list needs a look.
    verdict="$verdict  <-- unexpected"
    status=1
  fi
  printf '%-34s %-5s %-66s %5s\n' "$name" "$backend" "$verdict" $(($(date +%s) - start))
done
exit $status
