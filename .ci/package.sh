#!/bin/bash
# Packaging stage: a hardened build, the Debian package (lintian,
# hardening-check, installed, run from PATH, the end-to-end tests against
# the installed program, man page found, removed), then the Windows zip
# from two existing Windows builds. The unit tests are not built here: they
# test the same sources in every other stage; what the package adds, its
# flags, its layout and its stripped program, the end-to-end tests check.
#
#   .ci/package.sh [BUILD_WIN32 BUILD_WIN64]
#
# Without the two Windows build directories (built with the i686 and x86_64
# MinGW-w64 toolchain files) the zip is skipped with a message. Runs from the
# repository root as root on Debian 12 and needs these apt packages:
#   cmake ninja-build g++ libgtest-dev dpkg-dev devscripts lintian man-db
#   groff-base zip unzip binutils binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
# Outputs: build-deb/prumer_VERSION_ARCH.deb, build-deb/prumer-VERSION-windows.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
step() { echo; echo "--- $1 ($(( $(date +%s) - start )) s)"; }
fail() { echo "package.sh: $*" >&2; exit 1; }

if [ $# -ne 0 ] && [ $# -ne 2 ]; then
  fail "usage: $0 [BUILD_WIN32 BUILD_WIN64]"
fi

step "manual page lint"
warnings=$(groff -man -ww -z doc/prumer.1 2>&1)
[ -z "$warnings" ] || fail "groff warns about doc/prumer.1:"$'\n'"$warnings"

step "hardened build"
# Debian's flags for a package. Bookworm's dpkg predates its stackclash and
# branch features, which later releases add with hardening=+all and which
# hardening-check asks for, so their compiler options are added here.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags="$(dpkg-buildflags --get CXXFLAGS) -fstack-clash-protection -fcf-protection"
ldflags=$(dpkg-buildflags --get LDFLAGS)
echo "CPPFLAGS=$cppflags"
echo "CXXFLAGS=$cxxflags"
echo "LDFLAGS=$ldflags"
# Build type None: the flags above are the only optimisation and debug flags.
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=None -DPRUMER_DEBIAN_LAYOUT=ON \
  -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
# What the package holds (cpack builds nothing), and the end-to-end tests
# with the program they drive.
cmake --build build-deb -j2 --target prumer prumer_debian_docs prumer_e2e_tests fault_injector

step "Debian package"
rm -f build-deb/prumer_*.deb
(cd build-deb && cpack -G DEB)
debs=(build-deb/prumer_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
lintian --display-info --pedantic --fail-on error "$deb" || fail "lintian reports errors on $deb"

step "install, run, remove"
dpkg -i "$deb"
trap 'dpkg -r prumer >/dev/null 2>&1 || true' EXIT
[ "$(command -v prumer)" = /usr/bin/prumer ] || fail "prumer is not on PATH as /usr/bin/prumer"

# Two checks of hardening-check cannot pass on Debian 12, and are replaced by
# checks of what the build controls:
# - Fortify: every libc call that _FORTIFY_SOURCE could check is either
#   proven in bounds at compile time or writes through a pointer of unknown
#   size, so no checked variant is linked (lintian's
#   hardening-no-fortify-functions says the same). Every compilation of the
#   program must have had the flag, with optimisation.
# - Control flow integrity: bookworm's C start files (Scrt1.o, crti.o) carry
#   no IBT/SHSTK property, so the linker drops it from every program (also
#   from /usr/bin/ls). Every object of the program's own must carry it.
hardening-check --nofortify --nocfprotection /usr/bin/prumer
commands=$(ninja -C build-deb -t commands prumer)
compiles=$(grep -c -- ' -c ' <<<"$commands")
fortified=$(grep -- ' -c ' <<<"$commands" | grep -c -- '-D_FORTIFY_SOURCE=[23] .*-O[123s]')
echo "$fortified of $compiles compilations of prumer have _FORTIFY_SOURCE and optimisation"
[ "$compiles" -gt 0 ] && [ "$fortified" -eq "$compiles" ] || fail "not every compilation of prumer is fortified"
root=$PWD objects=$(mktemp -d)
for input in $(tail -n 1 <<<"$commands" | tr ' ' '\n' | grep -E '\.(o|a)$'); do
  dir=$(mktemp -d -p "$objects")
  case $input in
    *.a) (cd "$dir" && ar x "$root/build-deb/$input") ;;
    *) cp "build-deb/$input" "$dir" ;;
  esac
done
total=0 lacking=0
for object in $(find "$objects" -name '*.o'); do
  total=$((total + 1))
  readelf -n "$object" | grep -q 'x86 feature: IBT, SHSTK' || { echo "no IBT/SHSTK: $object"; lacking=$((lacking + 1)); }
done
rm -rf "$objects"
echo "$((total - lacking)) of $total objects of prumer carry the IBT and SHSTK property"
[ "$total" -gt 0 ] && [ "$lacking" -eq 0 ] || fail "not every object of prumer is built for control flow integrity"

expected=$(mktemp) actual=$(mktemp) errors=$(mktemp)
trap 'rm -f "$expected" "$actual" "$errors"; dpkg -r prumer >/dev/null 2>&1 || true' EXIT
printf 'Zadej hodnoty _ ukonci zapornym.\r\nPrumer je: 4.50000000000000E+0000Poc hodnot:2\r\n' >"$expected"
status=0
printf '4\n5\n-1\n\n' | prumer >"$actual" 2>"$errors" || status=$?
[ "$status" -eq 0 ] || fail "prumer exited with $status"
[ ! -s "$errors" ] || fail "prumer wrote to standard error: $(cat "$errors")"
cmp "$expected" "$actual" || { od -c "$actual"; fail "prumer's output differs from the expected bytes"; }
echo "prumer from PATH: output and exit status as expected"
# The stripped, installed program against the whole end-to-end table.
PRUMER_E2E_PROGRAM=/usr/bin/prumer build-deb/tests/prumer_e2e_tests --gtest_brief=1

page=$(man -w prumer) || fail "man -w does not find the prumer page"
echo "man -w prumer: $page"
[ "$page" = /usr/share/man/man1/prumer.1.gz ] || fail "the manual page is at $page"

dpkg -r prumer
trap 'rm -f "$expected" "$actual" "$errors"' EXIT
[ ! -e /usr/bin/prumer ] || fail "/usr/bin/prumer is still there after dpkg -r"
hash -r
! command -v prumer >/dev/null || fail "prumer is still on PATH after dpkg -r"

step "Windows zip"
if [ $# -eq 2 ]; then
  version=$(dpkg-deb --field "$deb" Version)
  packaging/windows_zip.sh "$1" "$2" "build-deb/prumer-$version-windows.zip"
else
  echo "No Windows build directories given (.ci/package.sh BUILD_WIN32 BUILD_WIN64): zip skipped."
fi

step "done"
