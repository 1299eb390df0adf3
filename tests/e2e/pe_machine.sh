#!/bin/sh
# Prints the machine a Windows executable is built for: i386, x86_64 or the raw
# field in hex. The PE header starts at the offset kept at byte 60; its
# machine field follows the 4-byte signature.
set -eu
offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
[ -n "$offset" ] || { echo "$1: not a PE image" >&2; exit 1; }
signature=$(od -An -c -j"$offset" -N4 "$1" 2>/dev/null | tr -d ' ')
[ "$signature" = 'PE\0\0' ] || { echo "$1: not a PE image" >&2; exit 1; }
machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' ')
case "$machine" in
  014c) echo i386 ;;
  8664) echo x86_64 ;;
  *) echo "$machine" ;;
esac
