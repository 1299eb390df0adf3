#!/bin/sh
# Checks the test names that ctest lists for a build, both as it runs them
# (one entry per gtest suite) and case by case (PRUMER_CTEST_CASES=1): each
# appears once and is printable ASCII without blanks or '#', so that ctest -R
# and --gtest_filter can select any one suite or case, and every case's
# suite is an entry of the first list, so that no case is left unrun. With
# a second build of the same tree it also checks that both list the same
# names in the same order.
# Usage: tests/check_test_names.sh BUILD_DIR [OTHER_BUILD_DIR]
# CTEST names the ctest program (default: ctest on the PATH).
set -eu
ctest=${CTEST:-ctest}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Lists through a scratch directory that includes the build's tests: ctest -N
# rewrites Testing/Temporary/LastTest.log where it runs, and this check may
# itself run inside a ctest of that build.
list_names() {
  mkdir "$scratch/$2"
  printf 'subdirs("%s")\n' "$(cd "$1" && pwd)" >"$scratch/$2/CTestTestfile.cmake"
  if ! (cd "$scratch/$2" && PRUMER_CTEST_CASES=$3 "$ctest" -N) >"$scratch/$2.out" 2>&1; then
    cat "$scratch/$2.out"
    echo "ctest -N failed for $1"
    return 1
  fi
  LC_ALL=C sed -n 's/^ *Test *#[0-9]*: //p' "$scratch/$2.out" >"$scratch/$2.names"
}

check_names() {
  names=$scratch/$2.names
  count=$(wc -l <"$names")
  if [ "$count" -eq 0 ]; then
    cat "$scratch/$2.out"
    echo "$1: no tests listed"
    return 1
  fi
  status=0
  duplicates=$(LC_ALL=C sort "$names" | uniq -d)
  if [ -n "$duplicates" ]; then
    echo "$1: names listed more than once:"
    printf '%s\n' "$duplicates" | cat -v
    status=1
  fi
  # Bytes 0x21 to 0x7E only; '#' is where a printed parameter once began.
  if LC_ALL=C grep -n -e '[^!-~]' -e '#' "$names" >"$scratch/$2.bad"; then
    echo "$1: names with a blank, a '#', a control character or a byte above 0x7E:"
    cat -v "$scratch/$2.bad"
    status=1
  fi
  [ "$status" -eq 0 ] && echo "$1: $count test names, each once, printable ASCII"
  return "$status"
}

# Every case (a name with a '.') belongs to a suite entry: the part before
# its last '.' in the list of entries, or the whole name where an entry is
# a test of its own (as this check is).
check_suites() {
  LC_ALL=C awk 'NR == FNR { entry[$0] = 1; next }
    { suite = $0; sub(/\.[^.]*$/, "", suite) }
    !(suite in entry) && !($0 in entry) { print; missing = 1 }
    END { exit missing }' "$scratch/$2.names" "$scratch/$3.names" >"$scratch/$3.unrun" && return 0
  echo "$1: cases that no entry runs:"
  cat -v "$scratch/$3.unrun"
  return 1
}

# One build: its entries, its cases; a second build: the same again and
# then the same names as the first.
check_build() {
  list_names "$1" "$2-suites" 0
  check_names "$1" "$2-suites"
  list_names "$1" "$2-cases" 1
  check_names "$1" "$2-cases"
  check_suites "$1" "$2-suites" "$2-cases"
  echo "$1: every case is run by one of its $(wc -l <"$scratch/$2-suites.names") entries"
}

check_build "$1" first
if [ $# -ge 2 ]; then
  check_build "$2" second
  for list in suites cases; do
    if ! cmp -s "$scratch/first-$list.names" "$scratch/second-$list.names"; then
      echo "$1 and $2 list different names ($list):"
      diff "$scratch/first-$list.names" "$scratch/second-$list.names" | cat -v
      exit 1
    fi
  done
  echo "$1 and $2 list the same names"
fi
