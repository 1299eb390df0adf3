#!/bin/bash
# Whole-program throughput: prumer (both extended backends) beside the floor
# that reads of 128 bytes impose, the tools people use instead, and the
# strongest peer, std::from_chars over 64 KiB read() blocks (double only).
#   bench/run_program.sh [--lines N] [--runs R] [--x87 DIR] [--soft DIR]
# Prints the host's cost of one system call, then per input set: the median
# wall time of R runs with the input in a regular file and coming through a
# pipe (`cat file | program`), the file time's ratio to the floor,
# instructions per line from callgrind, system calls per MiB of input from
# strace for file and pipe (start-up excluded: a one-line run is
# subtracted), and peak memory. Then the CPU time (user+sys) of prumer
# (both backends) and the from_chars peer in R rounds that alternate their
# order, with the medians of each round's ratios; and, for the long set,
# the instructions a line of the same numbers written without the point.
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
  cmake --build "$1" --target prumer generate_input read_floor fgets_strtod from_chars_blocks syscall_cost >/dev/null
}
build "$x87" x87
build "$soft" soft

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gen="$x87/bench/generate_input"

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# Runs a command on an input held in a regular file, or piped in by cat.
feed() {  # file|pipe INPUT COMMAND...
  local how=$1 input=$2; shift 2
  if [ "$how" = file ]; then
    "$@" < "$input" > /dev/null 2>&1 || true
  else
    cat "$input" | "$@" > /dev/null 2>&1 || true
  fi
}

# Wall time of one run, in seconds.
wall() {  # file|pipe INPUT COMMAND...
  local start end
  start=$(date +%s.%N)
  feed "$@"
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

# System calls of one run of the program (not of cat).
calls() {  # file|pipe INPUT COMMAND...
  local how=$1 input=$2; shift 2
  feed "$how" "$input" strace -c -f -o "$work/strace" "$@"
  awk '$NF == "total" {print $4}' "$work/strace"
}

calls_per_mib() {  # file|pipe BIG SMALL COMMAND...
  local how=$1 big=$2 small=$3; shift 3
  local n m bytes
  n=$(calls "$how" "$big" "$@")
  m=$(calls "$how" "$small" "$@")
  bytes=$(( $(stat -c %s "$big") - $(stat -c %s "$small") ))
  echo "($n - $m) * 1048576 / $bytes" | bc -l | xargs printf '%.1f'
}

# Instructions of one run (user space, all of it).
instructions() {  # INPUT COMMAND...
  local input=$1; shift
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" < "$input" > /dev/null 2> "$work/cg.err" || true
  grep -o 'Collected : [0-9]*' "$work/cg.err" | awk '{print $3}'
}

# User and system CPU time of one run on an input in a regular file, in seconds.
cpu() {  # INPUT COMMAND...
  local input=$1; shift
  local TIMEFORMAT='%3U %3S'
  { time "$@" < "$input" > /dev/null 2>&1 || true; } 2>&1 | awk '{print $1 + $2}'
}

# Rounds of one run of each program, in an order that turns every round, so
# that a drift of the host's speed falls on all alike. Prints the median
# CPU time of each and the median of each round's ratio of two of them.
paired_cpu() {  # ROUNDS PRUMER_INPUT VALUES_INPUT
  local rounds=$1 pin=$2 vin=$3
  local names=(prumer-x87 prumer-soft from_chars) r name
  declare -A t=()
  for r in $(seq "$rounds"); do
    local order=("${names[@]}")
    [ $((r % 2)) = 0 ] && order=(from_chars prumer-soft prumer-x87)
    for name in "${order[@]}"; do
      read -r -a argv <<< "${cmd[$name]}"
      local input=$vin
      case "$name" in prumer-*) input=$pin ;; esac
      t[$name]+="$(cpu "$input" "${argv[@]}") "
    done
  done
  ratios() {  # A B: each round's CPU time of A over B's, the median
    paste <(tr ' ' '\n' <<< "${t[$1]}") <(tr ' ' '\n' <<< "${t[$2]}") |
      awk 'NF == 2 && $2 > 0 {print $1 / $2}' | median | xargs printf '%.2f'
  }
  printf 'CPU time (user+sys), file, %s paired rounds, median s: prumer-x87 %s, prumer-soft %s, from_chars %s\n' \
    "$rounds" "$(tr ' ' '\n' <<< "${t[prumer-x87]}" | sed '/^$/d' | median)" \
    "$(tr ' ' '\n' <<< "${t[prumer-soft]}" | sed '/^$/d' | median)" \
    "$(tr ' ' '\n' <<< "${t[from_chars]}" | sed '/^$/d' | median)"
  printf 'CPU time ratios, median of rounds: from_chars / prumer-x87 %s, from_chars / prumer-soft %s,' \
    "$(ratios from_chars prumer-x87)" "$(ratios from_chars prumer-soft)"
  printf ' prumer-soft / prumer-x87 %s\n' "$(ratios prumer-soft prumer-x87)"
}

peak_kb() {  # INPUT COMMAND...
  local input=$1; shift
  /usr/bin/time -f %M -o "$work/rss" "$@" < "$input" > /dev/null 2>&1 || true
  cat "$work/rss"
}

printf 'lines %s, runs %s, callgrind and strace on %s lines\n' "$lines" "$runs" "$cg_lines"
printf 'one system call on this host: %s us (median of 5 x 10^6 getppid)\n' "$("$x87/bench/syscall_cost")"
# Counting system calls needs a tracer that may trace: a host without
# ptrace (a container's seccomp profile, a Yama setting) has none.
have_strace=0
if ! command -v strace >/dev/null; then
  echo "system calls not counted: no strace on this host"
elif ! why=$(strace -f -o /dev/null true 2>&1); then
  echo "system calls not counted: strace cannot trace here (${why%%$'\n'*})"
else
  have_strace=1
fi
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
    [from_chars]="$x87/bench/from_chars_blocks"
    [mawk]="mawk {s+=\$1}END{print(s/NR)}"
    [datamash]="datamash mean 1"
  )
  order=(floor prumer-x87 prumer-soft from_chars fgets+strtod mawk datamash)
  "$gen" "$set" "$cg_lines" 42 values > "$work/$set.cg.values"
  "$gen" "$set" 1 42 values > "$work/one.values"
  # The peer is a fair one only if it computes what fgets+strtod computes.
  peer=$("$x87/bench/from_chars_blocks" < "$work/$set.values")
  plain=$("$x87/bench/fgets_strtod" < "$work/$set.values")
  if [ "$peer" != "$plain" ]; then
    echo "from_chars peer disagrees with fgets+strtod: $peer vs $plain" >&2
    exit 1
  fi
  echo
  echo "== $set set ($(( $(stat -c %s "$work/$set.prumer") / 1048576 )) MiB)"
  printf '%-14s %9s %9s %8s %11s %11s %11s\n' program "file s" "pipe s" "x floor" "instr/line" \
    "calls/MiB" "calls/MiB"
  printf '%-14s %9s %9s %8s %11s %11s %11s\n' "" "median" "median" "(file)" "" "file" "pipe"
  declare -A times=() ptimes=()
  for name in "${order[@]}"; do
    read -r -a argv <<< "${cmd[$name]}"
    if ! command -v "${argv[0]}" >/dev/null; then
      printf '%-14s %12s\n' "$name" "missing"
      continue
    fi
    input="$work/$set.values" cg="$work/$set.cg.values" one="$work/one.values"
    case "$name" in prumer-*) input="$work/$set.prumer" cg="$work/$set.cg" one="$work/one.prumer" ;; esac
    t=$(for _ in $(seq "$runs"); do wall file "$input" "${argv[@]}"; done | median)
    tp=$(for _ in $(seq "$runs"); do wall pipe "$input" "${argv[@]}"; done | median)
    times[$name]=$t
    ptimes[$name]=$tp
    per_line="-"
    case "$name" in
      prumer-*|floor|from_chars)
        big=$(instructions "$cg" "${argv[@]}")
        small=$(instructions "$one" "${argv[@]}")
        per_line=$(echo "($big - $small) / ($cg_lines - 1)" | bc -l | xargs printf '%.1f')
        ;;
    esac
    file_calls="-" pipe_calls="-"
    if [ "$have_strace" = 1 ]; then
      file_calls=$(calls_per_mib file "$cg" "$one" "${argv[@]}")
      pipe_calls=$(calls_per_mib pipe "$cg" "$one" "${argv[@]}")
    fi
    ratio=$(echo "$t / ${times[floor]}" | bc -l | xargs printf '%.2f')
    printf '%-14s %9.3f %9.3f %8s %11s %11s %11s\n' "$name" "$t" "$tp" "$ratio" "$per_line" "$file_calls" \
      "$pipe_calls"
  done
  echo "(4 system calls per 64 KiB are 64 per MiB)"
  if [ -n "${times[from_chars]:-}" ]; then
    for name in prumer-x87 prumer-soft; do
      printf 'from_chars peer time / %s time: file %s, pipe %s\n' "$name" \
        "$(echo "${times[from_chars]} / ${times[$name]}" | bc -l | xargs printf '%.2f')" \
        "$(echo "${ptimes[from_chars]} / ${ptimes[$name]}" | bc -l | xargs printf '%.2f')"
    done
  fi
  paired_cpu "$runs" "$work/$set.prumer" "$work/$set.values"
  if [ "$set" = long ]; then
    # The same numbers without the point: a point anywhere should cost
    # nothing more.
    "$gen" long-no-point "$cg_lines" 42 prumer > "$work/no-point.cg"
    printf 'instr/line of the long set without the point:'
    for name in prumer-x87 prumer-soft; do
      read -r -a argv <<< "${cmd[$name]}"
      big=$(instructions "$work/no-point.cg" "${argv[@]}")
      small=$(instructions "$work/one.prumer" "${argv[@]}")
      printf ' %s %s' "$name" "$(echo "($big - $small) / ($cg_lines - 1)" | bc -l | xargs printf '%.1f')"
    done
    echo
  fi
  echo "peak memory (KiB) for 10^3 and $lines lines:"
  for name in prumer-x87 prumer-soft; do
    read -r -a argv <<< "${cmd[$name]}"
    printf '  %-12s %8s %8s\n' "$name" "$(peak_kb "$work/thousand.prumer" "${argv[@]}")" \
      "$(peak_kb "$work/$set.prumer" "${argv[@]}")"
  done
  unset cmd times ptimes
done
