#!/bin/sh
# Reads the start-up shortcut that the Win32 tests left beside their program with an
# independent reader of the shell-link format (lnkinfo of liblnk-utils) and checks the
# fields the program gives its link.
#   check_lnk.sh LINK_FILE TEST_PROGRAM
# LINK_FILE is the link (a Unix path); TEST_PROGRAM the Unix path of the program that wrote
# it, which the link points at. Wine shows the Unix root as drive Z:.
set -u

link="$1"
program="$2"

fail() {
  printf 'check_lnk: %s\n' "$*" >&2
  status=1
}
status=0

[ -f "$link" ] || { echo "check_lnk: no link file at $link" >&2; exit 1; }
info="$(lnkinfo "$link")" || { echo "check_lnk: lnkinfo cannot read $link" >&2; exit 1; }

windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
target="$(windows_path "$program")"
folder="${target%\\*}\\"

# The value of one "Name : value" line of lnkinfo's link information; empty when absent.
field() {
  printf '%s\n' "$info" | sed -n "s/^[[:space:]]*$1[[:space:]]*: \{0,1\}//p" | head -n 1
}

expect() {
  name="$1"
  want="$2"
  got="$(field "$name")"
  [ "$got" = "$want" ] || fail "$name is '$got', expected '$want'"
}

expect "Local path" "$target"
expect "Working directory" "$folder"
expect "Description" "Dabrelle"
expect "Command line arguments" ""
expect "Icon location" ""
expect "Icon index" "0"

# This lnkinfo reports the show command and the hot key as 0 whatever the file holds, so
# they are read from the header itself: its size (0x4C) and class identifier
# {00021401-0000-0000-C000-000000000046}, the show command (32 bits at 0x3C) and the hot
# key (16 bits at 0x40), little-endian.
header_size="$(od -An -tu4 -j0 -N4 "$link" | tr -d ' ')"
clsid="$(od -An -tx1 -j4 -N16 "$link" | tr -d ' \n')"
show="$(od -An -tu1 -j60 -N4 "$link" | awk '{ print $1 + 256 * ($2 + 256 * ($3 + 256 * $4)) }')"
hotkey="$(od -An -tu1 -j64 -N2 "$link" | awk '{ print $1 + 256 * $2 }')"
[ "$header_size" = "76" ] || fail "header size is $header_size, expected 76"
[ "$clsid" = "0114020000000000c000000000000046" ] || fail "class identifier is $clsid"
[ "$show" = "1" ] || fail "show command is $show, expected 1 (normal window)"
[ "$hotkey" = "0" ] || fail "hot key is $hotkey, expected none"

[ "$status" -eq 0 ] && printf 'check_lnk: %s points at %s as the program writes it\n' "$link" "$target"
exit "$status"
