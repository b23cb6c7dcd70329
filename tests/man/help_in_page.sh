#!/bin/sh
# Keeps a program's --help and its manual page from drifting apart: every option that --help
# prints must be described in the page's OPTIONS section, and every option described there must
# be one that --help prints.
# Usage: help_in_page.sh <program> <page.scd>
set -eu
program=$1
page=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

# The help needs no display, so none is given: a program that asked for one would fail here.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --help 2>&1) ||
  fail "$program --help exited with an error: $help"

# Options in the help: words that begin with - or -- after a space, a comma, a bracket or a
# line's start ("-h, --help", "[--games N]", "--seed <N>").
options=$(printf '%s\n' "$help" |
  grep -oE '(^|[][ ,|(])--?[A-Za-z][A-Za-z0-9-]*' | sed 's/^[][ ,|(]//' | sort -u)
[ -n "$options" ] || fail "found no option in the help of $program:
$help"

# The page's OPTIONS section, and the options it describes: its terms are the lines that start
# in column one with a bold option, such as "*-h*, *--help*".
section=$(awk '/^# /{ on = ($0 == "# OPTIONS") } on' "$page")
[ -n "$section" ] || fail "$page has no OPTIONS section"
described=$(printf '%s\n' "$section" | grep -E '^\*-' |
  grep -oE '\*--?[A-Za-z][A-Za-z0-9-]*\*' | tr -d '*' | sort -u)

missing=$(printf '%s\n' "$options" | while IFS= read -r o; do
  printf '%s\n' "$described" | grep -qxF -- "$o" || printf ' %s' "$o"
done)
[ -z "$missing" ] || fail "$page does not describe these options of $(basename "$program") --help:$missing"

stale=$(printf '%s\n' "$described" | while IFS= read -r o; do
  printf '%s\n' "$options" | grep -qxF -- "$o" || printf ' %s' "$o"
done)
[ -z "$stale" ] || fail "$page describes options that $(basename "$program") --help does not know:$stale"

echo "$(basename "$page"): all $(printf '%s\n' "$options" | wc -l) options of --help described"
