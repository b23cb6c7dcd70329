#!/bin/sh
# debian/control's Build-Depends and scripts/install-deps name the same packages, so that the
# packages `make` installs are the ones the package build checks for.
# Usage: build_depends.sh <source dir>
set -eu
source=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

# The Build-Depends field, continuation lines included and comments left out; of each entry the
# first alternative's name without version, architectures or build profiles.
awk '
  /^#/ { next }
  /^[^ \t]/ { on = ($0 ~ /^Build-Depends:/); sub(/^Build-Depends:/, "") }
  on { print }' "$source/debian/control" |
  tr ',' '\n' | sed 's/|.*//; s/[(<[].*//; s/[[:space:]]//g' | grep . |
  sed 's/^debhelper-compat$/debhelper/' | sort -u >"$tmp/control"
[ -s "$tmp/control" ] || fail "no Build-Depends found in debian/control"
bash "$source/scripts/install-deps" --build-depends | sort -u >"$tmp/install-deps"

only_control=$(comm -23 "$tmp/control" "$tmp/install-deps" | tr '\n' ' ')
only_script=$(comm -13 "$tmp/control" "$tmp/install-deps" | tr '\n' ' ')
[ -z "$only_control$only_script" ] ||
  fail "Build-Depends and scripts/install-deps disagree. Only in debian/control: ${only_control:-none}; only in scripts/install-deps (build, check): ${only_script:-none}"
echo "Build-Depends and scripts/install-deps agree: $(wc -l <"$tmp/control") packages"
