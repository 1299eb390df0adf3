#!/bin/bash
# Whole-program throughput: prumer (both extended backends) beside the floor
# that reads of 128 bytes impose and the tools people use instead.
#   bench/run_program.sh [--lines N] [--runs R] [--x87 DIR] [--soft DIR]
# Prints, per input set, the median wall time of R runs and its ratio to the
# floor, instructions per line from callgrind, and peak memory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=10000000
runs=5
x87="$root/build-bench"
soft="$root/build-bench-soft"
while [ $# -gt 0 ]; do
  case "$1" in
    --lines) lines=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --x87) x87=$2; shift 2 ;;
    --soft) soft=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
cg_lines=$(( lines < 1000000 ? lines : 1000000 ))

build() {  # DIR BACKEND
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRUMER_EXTENDED="$2" -DPRUMER_BENCH=ON >/dev/null
  cmake --build "$1" --target prumer generate_input read_floor fgets_strtod >/dev/null
}
build "$x87" x87
build "$soft" soft

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gen="$x87/bench/generate_input"

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# Wall time of one run, in seconds.
wall() {  # INPUT COMMAND...
  local input=$1; shift
  local start end
  start=$(date +%s.%N)
  "$@" < "$input" > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

# Instructions of one run (user space, all of it).
instructions() {  # INPUT COMMAND...
  local input=$1; shift
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" < "$input" > /dev/null 2> "$work/cg.err" || true
  grep -o 'Collected : [0-9]*' "$work/cg.err" | awk '{print $3}'
}

peak_kb() {  # INPUT COMMAND...
  local input=$1; shift
  /usr/bin/time -f %M -o "$work/rss" "$@" < "$input" > /dev/null 2>&1 || true
  cat "$work/rss"
}

printf 'lines %s, runs %s, callgrind on %s lines\n' "$lines" "$runs" "$cg_lines"
for set in typical long; do
  "$gen" "$set" "$lines" 42 prumer > "$work/$set.prumer"
  "$gen" "$set" "$lines" 42 values > "$work/$set.values"
  "$gen" "$set" "$cg_lines" 42 prumer > "$work/$set.cg"
  "$gen" "$set" 1 42 prumer > "$work/one.prumer"
  "$gen" "$set" 1000 42 prumer > "$work/thousand.prumer"

  declare -A cmd=(
    [floor]="$x87/bench/read_floor"
    [prumer-x87]="$x87/prumer"
    [prumer-soft]="$soft/prumer"
    [fgets+strtod]="$x87/bench/fgets_strtod"
    [mawk]="mawk {s+=\$1}END{print(s/NR)}"
    [datamash]="datamash mean 1"
  )
  order=(floor prumer-x87 prumer-soft fgets+strtod mawk datamash)
  echo
  echo "== $set set"
  printf '%-14s %12s %10s %14s\n' program "median s" "x floor" "instr/line"
  declare -A times=()
  for name in "${order[@]}"; do
    read -r -a argv <<< "${cmd[$name]}"
    if ! command -v "${argv[0]}" >/dev/null; then
      printf '%-14s %12s\n' "$name" "missing"
      continue
    fi
    input="$work/$set.values"
    case "$name" in prumer-*) input="$work/$set.prumer" ;; esac
    t=$(for _ in $(seq "$runs"); do wall "$input" "${argv[@]}"; done | median)
    times[$name]=$t
    per_line="-"
    case "$name" in
      prumer-*|floor)
        big=$(instructions "$work/$set.cg" "${argv[@]}")
        small=$(instructions "$work/one.prumer" "${argv[@]}")
        per_line=$(echo "($big - $small) / ($cg_lines - 1)" | bc -l | xargs printf '%.1f')
        ;;
    esac
    ratio=$(echo "$t / ${times[floor]}" | bc -l | xargs printf '%.2f')
    printf '%-14s %12.3f %10s %14s\n' "$name" "$t" "$ratio" "$per_line"
  done
  echo "peak memory (KiB) for 10^3 and $lines lines:"
  for name in prumer-x87 prumer-soft; do
    read -r -a argv <<< "${cmd[$name]}"
    printf '  %-12s %8s %8s\n' "$name" "$(peak_kb "$work/thousand.prumer" "${argv[@]}")" \
      "$(peak_kb "$work/$set.prumer" "${argv[@]}")"
  done
  unset cmd times
done
