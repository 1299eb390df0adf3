#!/bin/bash
# Whole-program throughput: prumer (both extended backends) beside the floor
# that reads of 128 bytes impose, the tools people use instead, and the
# strongest peer, std::from_chars over 64 KiB read() blocks (double only).
#   bench/run_program.sh [--lines N] [--runs R] [--x87 DIR] [--soft DIR]
#                        [--compare DIR] [--sets SET,SET...]
# The sets: typical, long (20 digits, the point anywhere), long-no-point,
# and the lines as people also write them: typical-crlf and long-crlf (CR
# LF line ends), typical-blanks (1 to 4 blanks or tabs in front),
# typical-words (a unit or a note after the number). A shaped set holds its
# plain set's numbers. --sets picks some, in the order given.
# Prints the host's cost of one system call. For typical and long: the
# median wall time of R runs with the input in a regular file and coming
# through a pipe (`cat file | program`), the file time's ratio to the floor,
# instructions per line from callgrind, system calls per MiB of input from
# strace for file and pipe (start-up excluded: a one-line run is
# subtracted), and peak memory; for long, the instructions a line of the
# same numbers written without the point. For every set: the CPU time
# (user+sys) of prumer (both backends) and the from_chars peer in R rounds
# that alternate their order, with the medians of each round's ratios; on
# a CR LF set the x87 build on the LF file of the same numbers joins the
# rounds. --compare DIR adds DIR/prumer (an x87 build of another commit)
# to the rounds, so that a before and after is one paired run. Then x87's
# (and compare's) instructions and mispredicted branches a line in
# cachegrind's model (start-up subtracted). Last, a table of every set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=10000000
runs=5
x87="$root/build-bench"
soft="$root/build-bench-soft"
compare=""
all_sets=(typical long long-no-point typical-crlf long-crlf typical-blanks typical-words)
sets=("${all_sets[@]}")
while [ $# -gt 0 ]; do
  case "$1" in
    --lines) lines=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --x87) x87=$2; shift 2 ;;
    --soft) soft=$2; shift 2 ;;
    --compare) compare=$2; shift 2 ;;
    --sets) IFS=, read -r -a sets <<< "$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
cg_lines=$(( lines < 1000000 ? lines : 1000000 ))
for set in "${sets[@]}"; do
  case " ${all_sets[*]} " in
    *" $set "*) ;;
    *) echo "no set '$set' (${all_sets[*]})" >&2; exit 2 ;;
  esac
done
if [ -n "$compare" ] && [ ! -x "$compare/prumer" ]; then
  echo "--compare: no program $compare/prumer" >&2
  exit 2
fi

build() {  # DIR BACKEND
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRUMER_EXTENDED="$2" -DPRUMER_BENCH=ON >/dev/null
  cmake --build "$1" --target prumer generate_input read_floor fgets_strtod from_chars_blocks syscall_cost >/dev/null
}
build "$x87" x87
build "$soft" soft

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gen="$x87/bench/generate_input"

# A set's name is its plain set's, with -crlf, -blanks or -words for a shape.
shape_of() {  # SET
  case "$1" in
    *-crlf) echo crlf ;;
    *-blanks) echo blanks ;;
    *-words) echo words ;;
    *) echo lf ;;
  esac
}
generate() {  # SET LINES values|prumer
  local shape
  shape=$(shape_of "$1")
  "$gen" "${1%-"$shape"}" "$2" 42 "$3" "$shape"
}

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

# Rounds of one run of each program (a name in cmd) on its input, in an
# order that turns every round, so that a drift of the host's speed falls
# on all alike. Prints the median CPU time of each; cpu_times keeps every
# round's for round_ratio.
declare -A cpu_times=()
paired_cpu() {  # ROUNDS NAME=INPUT...
  local rounds=$1 r name i
  shift
  local names=() entry
  declare -A input=()
  for entry in "$@"; do
    names+=("${entry%%=*}")
    input[${entry%%=*}]=${entry#*=}
  done
  cpu_times=()
  for r in $(seq "$rounds"); do
    local order=("${names[@]}")
    if [ $((r % 2)) = 0 ]; then
      order=()
      for (( i = ${#names[@]} - 1; i >= 0; i-- )); do order+=("${names[i]}"); done
    fi
    for name in "${order[@]}"; do
      read -r -a argv <<< "${cmd[$name]}"
      cpu_times[$name]+="$(cpu "${input[$name]}" "${argv[@]}") "
    done
  done
  printf 'CPU time (user+sys), file, %s paired rounds, median s:' "$rounds"
  local sep=" "
  for name in "${names[@]}"; do
    printf '%s%s %s' "$sep" "$name" "$(tr ' ' '\n' <<< "${cpu_times[$name]}" | sed '/^$/d' | median)"
    sep=", "
  done
  echo
}

# Each round's CPU time of A over B's, the median, from the last paired_cpu.
round_ratio() {  # A B
  paste <(tr ' ' '\n' <<< "${cpu_times[$1]}") <(tr ' ' '\n' <<< "${cpu_times[$2]}") |
    awk 'NF == 2 && $2 > 0 {print $1 / $2}' | median | xargs printf '%.2f'
}

# Instructions and mispredicted branches (conditional and indirect) a line
# in cachegrind's model of a predictor, which a shared host's noise does
# not move; start-up excluded as for callgrind.
branch_misses() {  # BIG SMALL COMMAND...
  local big=$1 small=$2 input
  shift 2
  for input in "$big" "$small"; do
    valgrind --tool=cachegrind --cache-sim=no --branch-sim=yes --cachegrind-out-file="$work/cachegrind.out" \
      "$@" < "$input" > /dev/null 2>&1 || true
    awk '/^events:/ {for (i = 2; i <= NF; i++) col[$i] = i}
         /^summary:/ {print $col["Ir"], $col["Bcm"] + $col["Bim"]}' "$work/cachegrind.out"
  done | paste -s -d ' ' | awk -v n="$cg_lines" '{printf "%.1f %.3f\n", ($1 - $3) / (n - 1), ($2 - $4) / (n - 1)}'
}

# prumer's count and mean, from its report line.
prumer_result() {  # INPUT
  "$x87/prumer" < "$1" | tr -d '\r' | sed -n 's/^Prumer je: *\(.*\)Poc hodnot:\([0-9]*\)$/\1 \2/p'
}

peak_kb() {  # INPUT COMMAND...
  local input=$1; shift
  /usr/bin/time -f %M -o "$work/rss" "$@" < "$input" > /dev/null 2>&1 || true
  cat "$work/rss"
}

printf 'lines %s, runs %s, callgrind, cachegrind and strace on %s lines\n' "$lines" "$runs" "$cg_lines"
printf 'sets: %s\n' "${sets[*]}"
[ -z "$compare" ] || printf 'compare: %s/prumer\n' "$compare"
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
# Each set's row of the closing table.
declare -A summary=()
for set in "${sets[@]}"; do
  full=0
  case "$set" in typical|long) full=1 ;; esac
  generate "$set" "$lines" prumer > "$work/$set.prumer"
  generate "$set" "$lines" values > "$work/$set.values"
  generate "$set" "$cg_lines" prumer > "$work/$set.cg"
  generate "$set" 1 prumer > "$work/one.prumer"
  generate "$set" 1000 prumer > "$work/thousand.prumer"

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
  generate "$set" "$cg_lines" values > "$work/$set.cg.values"
  generate "$set" 1 values > "$work/one.values"
  # The peer is a fair one only if it computes what fgets+strtod computes.
  peer=$("$x87/bench/from_chars_blocks" < "$work/$set.values")
  plain=$("$x87/bench/fgets_strtod" < "$work/$set.values")
  if [ "$peer" != "$plain" ]; then
    echo "from_chars peer disagrees with fgets+strtod: $peer vs $plain" >&2
    exit 1
  fi
  # And what prumer computes, on prumer's own input in this shape: the same
  # count, and the mean but for prumer's x87 conversion and sum.
  peer=$("$x87/bench/from_chars_blocks" < "$work/$set.cg")
  own=$(prumer_result "$work/$set.cg")
  if ! awk -v a="$own" -v b="$peer" 'BEGIN {
         split(a, x, " "); split(b, y, " "); d = x[1] - y[1]; m = y[1]
         exit !(x[2] == y[2] && d * d <= 1e-24 * m * m)
       }'; then
    echo "from_chars peer disagrees with prumer on $set: $peer vs $own" >&2
    exit 1
  fi
  echo
  echo "== $set set ($(( $(stat -c %s "$work/$set.prumer") / 1048576 )) MiB)"
  if [ "$full" = 1 ]; then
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
    for name in prumer-x87 prumer-soft from_chars; do
      if [ -n "${times[$name]:-}" ]; then
        printf 'pipe / file, %s: %s\n' "$name" "$(echo "${ptimes[$name]} / ${times[$name]}" | bc -l | xargs printf '%.2f')"
      fi
    done
    if [ -n "${times[from_chars]:-}" ]; then
      for name in prumer-x87 prumer-soft; do
        printf 'from_chars peer time / %s time: file %s, pipe %s\n' "$name" \
          "$(echo "${times[from_chars]} / ${times[$name]}" | bc -l | xargs printf '%.2f')" \
          "$(echo "${ptimes[from_chars]} / ${ptimes[$name]}" | bc -l | xargs printf '%.2f')"
      done
    fi
    unset times ptimes
  fi

  entries=(prumer-x87="$work/$set.prumer" prumer-soft="$work/$set.prumer" from_chars="$work/$set.values")
  if [ -n "$compare" ]; then
    cmd[compare]="$compare/prumer"
    entries+=(compare="$work/$set.prumer")
  fi
  # CR LF against LF: the same numbers, the same build, in the same rounds.
  if [ "$(shape_of "$set")" = crlf ]; then
    generate "${set%-crlf}" "$lines" prumer > "$work/lf.prumer"
    cmd[prumer-x87-lf]="$x87/prumer"
    entries+=(prumer-x87-lf="$work/lf.prumer")
  fi
  paired_cpu "$runs" "${entries[@]}"
  summary[$set]="$(round_ratio from_chars prumer-x87) $(round_ratio prumer-soft prumer-x87)"
  printf 'CPU time ratios, median of rounds: from_chars / prumer-x87 %s, from_chars / prumer-soft %s,' \
    "$(round_ratio from_chars prumer-x87)" "$(round_ratio from_chars prumer-soft)"
  printf ' prumer-soft / prumer-x87 %s' "$(round_ratio prumer-soft prumer-x87)"
  if [ -n "$compare" ]; then
    printf ', compare / prumer-x87 %s' "$(round_ratio compare prumer-x87)"
    summary[$set]+=" $(round_ratio compare prumer-x87)"
  else
    summary[$set]+=" -"
  fi
  echo
  if [ -n "${cmd[prumer-x87-lf]:-}" ]; then
    printf 'CR LF / LF, prumer-x87, median of rounds: %s\n' "$(round_ratio prumer-x87 prumer-x87-lf)"
    summary[$set]+=" $(round_ratio prumer-x87 prumer-x87-lf)"
    rm -f "$work/lf.prumer"
  else
    summary[$set]+=" -"
  fi

  for name in prumer-x87 ${compare:+compare}; do
    read -r -a argv <<< "${cmd[$name]}"
    read -r per_line misses < <(branch_misses "$work/$set.cg" "$work/one.prumer" "${argv[@]}")
    printf 'cachegrind, %s, a line: %s instructions, %s branches mispredicted (Bcm+Bim)\n' "$name" "$per_line" \
      "$misses"
    if [ "$name" = prumer-x87 ]; then
      summary[$set]+=" $per_line $misses"
    fi
  done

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
  if [ "$full" = 1 ]; then
    echo "peak memory (KiB) for 10^3 and $lines lines:"
    for name in prumer-x87 prumer-soft; do
      read -r -a argv <<< "${cmd[$name]}"
      printf '  %-12s %8s %8s\n' "$name" "$(peak_kb "$work/thousand.prumer" "${argv[@]}")" \
        "$(peak_kb "$work/$set.prumer" "${argv[@]}")"
    done
  fi
  rm -f "$work/$set".*
  unset cmd
done

echo
echo "== each set: CPU time ratios (median of $runs paired rounds), prumer-x87 a line in cachegrind"
printf '%-16s %14s %9s %12s %9s %11s %13s\n' set from_chars/x87 soft/x87 compare/x87 "CRLF/LF" instr/line \
  "branch misses"
for set in "${sets[@]}"; do
  read -r -a row <<< "${summary[$set]}"
  printf '%-16s %14s %9s %12s %9s %11s %13s\n' "$set" "${row[@]}"
done
