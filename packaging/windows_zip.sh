#!/bin/bash
# The Windows zip, made from two finished Windows builds:
#
#   packaging/windows_zip.sh BUILD_WIN32 BUILD_WIN64 OUT.zip
#
# BUILD_WIN32 and BUILD_WIN64 are build directories of this tree configured
# with cmake/i686-w64-mingw32.cmake and cmake/x86_64-w64-mingw32.cmake and
# built. OUT.zip then holds
#   prumer-VERSION-windows/win32/prumer.exe
#   prumer-VERSION-windows/win64/prumer.exe
#   prumer-VERSION-windows/README.md
#   prumer-VERSION-windows/LICENSE
# and its listing is printed. Needs zip, unzip, binutils (strings) and the
# objdump of both MinGW-w64 targets.
set -euo pipefail

die() { echo "windows_zip.sh: $*" >&2; exit 1; }
[ $# -eq 3 ] || die "usage: $0 BUILD_WIN32 BUILD_WIN64 OUT.zip"
build32=$1 build64=$2 out=$3

for dir in "$build32" "$build64"; do
  [ -f "$dir/CPackConfig.cmake" ] || die "$dir is not a configured build directory"
done
version_of() { sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$1/CPackConfig.cmake"; }
version=$(version_of "$build32")
[ -n "$version" ] || die "no version in $build32/CPackConfig.cmake"
[ "$(version_of "$build64")" = "$version" ] || die "$build32 and $build64 are of different versions"

# Each folder must hold the program for its processor, with its version
# information, so that swapped or stale build directories are caught here.
check_exe() {
  local exe=$1 from=$2 objdump=$3 format=$4
  "$objdump" -f "$exe" 2>/dev/null | grep -q "file format $format\$" ||
    die "$from/prumer.exe is not a $format executable"
  strings -el "$exe" | grep -A1 -x ProductVersion | grep -qx "$version" ||
    die "$from/prumer.exe carries no version information for $version"
}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
top=prumer-$version-windows
# The builds' own install rules put the files in place; the programs are
# stripped of their symbol tables, as in the .deb.
for dir in "$build32" "$build64"; do
  [ -f "$dir/prumer.exe" ] || die "$dir/prumer.exe is missing: build it first"
done
cmake --install "$build32" --component program --strip --prefix "$stage/$top/win32" >/dev/null
cmake --install "$build64" --component program --strip --prefix "$stage/$top/win64" >/dev/null
cmake --install "$build64" --component docs --prefix "$stage/$top" >/dev/null
check_exe "$stage/$top/win32/prumer.exe" "$build32" i686-w64-mingw32-objdump pei-i386
check_exe "$stage/$top/win64/prumer.exe" "$build64" x86_64-w64-mingw32-objdump pei-x86-64

expected="$top/LICENSE
$top/README.md
$top/win32/prumer.exe
$top/win64/prumer.exe"
actual=$(cd "$stage" && find "$top" -type f | LC_ALL=C sort)
[ "$actual" = "$expected" ] || die "unexpected files to pack:"$'\n'"$actual"

mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
rm -f "$out"
(cd "$stage" && zip -q -r -X "$out" "$top")
unzip -l "$out"
[ "$(zipinfo -1 "$out" | grep -v '/$' | LC_ALL=C sort)" = "$expected" ] || die "$out does not hold what was packed"
