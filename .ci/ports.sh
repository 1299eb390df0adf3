#!/bin/bash
# The Linux ports: each built with Debian's cross compiler and its whole test
# suite run under qemu-user (i386 natively where the host runs 32-bit code).
# The i386 and arm64 builds are configured as the Debian package is, and
# each is packaged, checked with lintian and its packaged program tried.
#
#   .ci/ports.sh [--install] [--differential | --compile] [PORT...]
#
# PORT is i386, arm64, armhf, ppc64el, s390x, riscv64 or mips64el; without
# one, the ports that CI does not test: armhf ppc64el riscv64 mips64el.
# --install first installs what the named ports need (apt-get, as root).
# --differential builds only the unit test program and runs only the
# differential tests (the gate on the number path); it makes no package.
# --compile builds only the program and runs it once on one dialogue under
# qemu-user: what CI does for the ports whose whole suite it does not run.
# Each port builds in build-PORT/; a table of tests run, failed and skipped
# and of seconds per port ends the run. Exits 1 if any port failed.
set -uo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

declare -A triplet=(
  [i386]=i686-linux-gnu [arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf
  [ppc64el]=powerpc64le-linux-gnu [s390x]=s390x-linux-gnu [riscv64]=riscv64-linux-gnu
  [mips64el]=mips64el-linux-gnuabi64)
# qemu-user's name for each port's processor, as in its toolchain file.
declare -A qemu=(
  [arm64]=qemu-aarch64 [armhf]=qemu-arm [ppc64el]=qemu-ppc64le [s390x]=qemu-s390x
  [riscv64]=qemu-riscv64 [mips64el]=qemu-mips64el)
packaged=" i386 arm64 "

install=false
differential=false
compile=false
ports=()
for arg in "$@"; do
  case $arg in
    --install) install=true ;;
    --differential) differential=true ;;
    --compile) compile=true ;;
    *) [ -n "${triplet[$arg]:-}" ] || { echo "ports.sh: no port '$arg'" >&2; exit 2; }; ports+=("$arg") ;;
  esac
done
[ ${#ports[@]} -gt 0 ] || ports=(armhf ppc64el riscv64 mips64el)
if $differential && $compile; then
  echo "ports.sh: --differential or --compile, not both" >&2
  exit 2
fi

if $install; then
  needed=(cmake ninja-build googletest libgtest-dev qemu-user)
  for port in "${ports[@]}"; do
    needed+=("g++-${triplet[$port]}")
    if [ "$port" = i386 ] || [[ $packaged == *" $port "* ]]; then
      # The host's libraries of the port: i386 programs run on them, and
      # dpkg-shlibdeps takes a package's dependencies from them.
      dpkg --print-foreign-architectures | grep -qx "$port" || dpkg --add-architecture "$port"
      needed+=("libc6:$port" "libstdc++6:$port")
    fi
    [[ $packaged == *" $port "* ]] && needed+=(dpkg-dev lintian)
  done
  apt-get update -q && apt-get install -y -q "${needed[@]}" >/dev/null || exit 1
fi

# Some x86-64 kernels cannot execute 32-bit code at all; ask by running the
# i386 dynamic loader (PRUMER_PROBE32 points the question elsewhere).
i386_emulator() {
  if "${PRUMER_PROBE32:-/lib/ld-linux.so.2}" --version >/dev/null 2>&1; then
    echo ""
  else
    # The host's i386 libraries, not the cross sysroot's: with -L
    # /usr/i686-linux-gnu, qemu-i386 7.2 lets fork() in the guest hang.
    echo qemu-i386
  fi
}

# Debian's flags for the port's package, as .ci/package.sh takes them for
# amd64 (the control flow protection of x86 only where there is x86).
configure_packaged() {
  local port=$1 dir=$2 toolchain=$3
  shift 3
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  local cppflags cxxflags ldflags
  cppflags=$(DEB_HOST_ARCH=$port dpkg-buildflags --get CPPFLAGS)
  cxxflags="$(DEB_HOST_ARCH=$port dpkg-buildflags --get CXXFLAGS) -fstack-clash-protection"
  [ "$port" = i386 ] && cxxflags+=" -fcf-protection"
  ldflags=$(DEB_HOST_ARCH=$port dpkg-buildflags --get LDFLAGS)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=None \
    -DPRUMER_DEBIAN_LAYOUT=ON -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@"
}

# Whether PROGRAM, run by EMULATOR (empty: natively), answers one short
# dialogue with the expected bytes and status.
answers() {
  local program=$1 emulator=$2
  local expected=$'Zadej hodnoty _ ukonci zapornym.\r\nPrumer je: 4.50000000000000E+0000Poc hodnot:2\r\n'
  local actual
  actual=$(printf '4\n5\n-1\n\n' | $emulator "$program"; echo "status $?")
  [ "$actual" = "${expected}status 0" ] || { echo "$program gave:"; printf '%s' "$actual" | od -c; return 1; }
}

# The package of a tested build: lintian clean, dependencies of the port's
# own libraries, and its stripped program gives the expected bytes.
package() {
  local port=$1 dir=$2 emulator=$3
  rm -f "$dir"/prumer_*.deb
  (cd "$dir" && DEB_HOST_ARCH=$port cpack -G DEB) || return 1
  local debs=("$dir"/prumer_*_"$port".deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no prumer_*_$port.deb"; return 1; }
  local deb=${debs[0]}
  dpkg-deb --field "$deb" Package Version Architecture Depends
  lintian --display-info --pedantic --fail-on error "$deb" || { echo "lintian reports errors on $deb"; return 1; }
  dpkg-deb --field "$deb" Depends | grep -q 'libc6 (>=' || { echo "$deb does not depend on libc6"; return 1; }
  local root
  root=$(mktemp -d)
  dpkg-deb -x "$deb" "$root"
  local status=0
  answers "$root/usr/bin/prumer" "$emulator" || status=1
  rm -rf "$root"
  [ $status -eq 0 ] && echo "$deb: lintian clean, packaged program gives the expected bytes"
}

declare -A run failed skipped seconds outcome
for port in "${ports[@]}"; do
  echo; echo "=== $port"
  start=$(date +%s)
  dir=build-$port toolchain=cmake/${triplet[$port]}.cmake
  # What runs the port's programs; the toolchain file says so to ctest, but
  # for i386 it is decided here.
  emulator="${qemu[$port]:-} -L /usr/${triplet[$port]}"
  override=()
  if [ "$port" = i386 ]; then
    emulator=$(i386_emulator)
    override=("-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator")
    echo "i386 tests: ${emulator:-natively, since this host runs 32-bit code}"
  elif [[ $packaged == *" $port "* ]]; then
    # The package's build runs on the port's multiarch libraries, which
    # dpkg-shlibdeps needs anyway: with -L and the hardened flags, every
    # fork() in the guest hangs under qemu 7.2, as on i386.
    emulator=${qemu[$port]}
    override=("-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator")
  fi
  log=$(mktemp)
  ok=true
  if [[ $packaged == *" $port "* ]]; then
    configure_packaged "$port" "$dir" "$toolchain" "${override[@]}" || ok=false
  else
    cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${override[@]}" || ok=false
  fi
  # The gate needs only the unit test program, a compile only the program.
  target=()
  $differential && target=(--target prumer_unit_tests)
  $compile && target=(--target prumer)
  $ok && { nice -n 10 cmake --build "$dir" -j2 "${target[@]}" || ok=false; }
  if $ok && $compile; then
    answers "$dir/prumer" "$emulator" && echo "$dir/prumer: the expected bytes of one dialogue" || ok=false
  elif $ok && $differential; then
    ctest --test-dir "$dir" --output-on-failure -j2 -R Differential && tests/check_differential.sh "$dir" || ok=false
  elif $ok; then
    nice -n 10 .ci/emulated_tests.sh "$dir" 2>&1 | tee "$log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || ok=false
    tests/check_differential.sh "$dir" || ok=false
  fi
  summary=$(grep -E "^=== $dir: " "$log" | tail -n 1)
  run[$port]=$(sed -nE 's/.*: ([0-9?]+) tests run.*/\1/p' <<<"$summary")
  failed[$port]=$(sed -nE 's/.*, ([0-9?]+) failed.*/\1/p' <<<"$summary")
  skipped[$port]=$(sed -nE 's/.*, ([0-9]+) skipped.*/\1/p' <<<"$summary")
  rm -f "$log"
  if $compile; then
    run[$port]=- failed[$port]=- skipped[$port]=-
  fi
  if $ok && ! $differential && ! $compile && [[ $packaged == *" $port "* ]]; then
    echo "--- $port package"
    package "$port" "$dir" "$emulator" || ok=false
  fi
  seconds[$port]=$(( $(date +%s) - start ))
  outcome[$port]=$($ok && echo ok || echo FAILED)
  echo "=== $port: ${outcome[$port]}, ${run[$port]:-?} tests run, ${failed[$port]:-?} failed," \
    "${skipped[$port]} skipped, ${seconds[$port]} s"
done

echo
printf '%-9s %-7s %6s %7s %8s %8s\n' port outcome run failed skipped seconds
status=0
for port in "${ports[@]}"; do
  printf '%-9s %-7s %6s %7s %8s %8s\n' "$port" "${outcome[$port]}" "${run[$port]:-?}" "${failed[$port]:-?}" \
    "${skipped[$port]}" "${seconds[$port]}"
  [ "${outcome[$port]}" = ok ] || status=1
done
exit $status
