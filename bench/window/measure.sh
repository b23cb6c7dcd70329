#!/usr/bin/env bash
# Start-up time, idle processor use and peak memory of the game window beside a bare Qt window of
# the same size with the same timers and pictures: RUNS runs of each, taking turns, in one Xvfb
# session, then the medians side by side.
#
# Usage: bench/window/measure.sh [RUNS] [IDLE_SECONDS]     (defaults 5 and 10)
# BIN_DIR overrides the folder of the programs (default build/bin); STATISTICS=1 measures the game
# with its statistics window open. BASE_BIN_DIR names other builds of the game to measure in the
# same turns, so that builds are compared under the same load: folders separated by ":", each
# optionally labelled, as in BASE_BIN_DIR=old=/tmp/old/bin:/tmp/other/bin.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${BIN_DIR:-$root/build/bin}
runs=${1:-5}
idle=${2:-10}
game_file=$root/fuzz/corpus/game/default-game.qbgame

# Everything runs under one X server: a server started per run would add its own start-up.
if [ -z "${QUILLBURY_IN_XVFB:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    env QUILLBURY_IN_XVFB=1 STATISTICS="${STATISTICS:-}" "$0" "$runs" "$idle"
fi
unset QT_QPA_PLATFORM

if [ ! -x "$bin/bare_window" ]; then
  echo "$bin/bare_window is not built: cmake --build build --target bare_window" >&2
  exit 1
fi
programs=(bare)
declare -A game_of=()
if [ -n "${BASE_BIN_DIR:-}" ]; then
  IFS=: read -ra bases <<<"$BASE_BIN_DIR"
  for entry in "${bases[@]}"; do
    label=${entry%%=*}
    folder=${entry#*=}
    [ "$label" = "$entry" ] && label=$(basename "$(dirname "$folder")")/$(basename "$folder")
    if [ ! -x "$folder/quillbury" ]; then
      echo "$folder/quillbury is not built" >&2
      exit 1
    fi
    if [ -n "${game_of[$label]:-}" ] || [ "$label" = bare ] || [ "$label" = game ]; then
      echo "two builds are labelled $label: label them apart (label=folder)" >&2
      exit 1
    fi
    programs+=("$label")
    game_of[$label]=$folder/quillbury
  done
fi
if [ -x "$bin/quillbury" ]; then
  programs+=(game)
  game_of[game]=$bin/quillbury
else
  echo "note: $bin/quillbury is not built; measuring the bare window only"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One run: prints "first-paint-ms idle-cpu-percent peak-rss-kb", or nothing when the program did
# not report. The start is stamped just before exec, so interpreter start-up does not count.
measure() {
  local out=$work/out config
  config=$(mktemp -d "$work/config.XXXX")  # default settings every run
  XDG_CONFIG_HOME=$config XDG_STATE_HOME=$config QUILLBURY_MEASURE=$idle \
    timeout $((idle + 60)) python3 -c '
import os, sys, time
os.environ["QUILLBURY_T0_NS"] = str(time.monotonic_ns())
os.execv(sys.argv[1], sys.argv[1:])' "$@" >"$out" 2>"$work/stderr" || true
  awk '$1 == "first-paint-ms" { p = $2 } $1 == "idle-cpu-percent" { c = $2 }
       $1 == "peak-rss-kb" { m = $2 }
       END { if (p != "" && c != "" && m != "") print p, c, m }' "$out"
}

# Results go to files named by the program's position, as a label may hold a "/".
for ((i = 1; i <= runs; i++)); do
  for n in "${!programs[@]}"; do
    p=${programs[$n]}
    if [ "$p" = bare ]; then
      result=$(measure "$bin/bare_window")
    elif [ -n "${STATISTICS:-}" ]; then
      result=$(QUILLBURY_MEASURE_STATISTICS=1 measure "${game_of[$p]}" "$game_file")
    else
      result=$(measure "${game_of[$p]}" "$game_file")
    fi
    if [ -z "$result" ]; then
      echo "run $i, $p: no figures; its last messages:"
      tail -5 "$work/stderr" >&2
    else
      echo "run $i, $p: $result"
      echo "$result" >>"$work/result-$n"
    fi
  done
done

median() {  # median of column $1 of file $2
  [ -s "$2" ] || { echo "-"; return; }
  cut -d' ' -f"$1" "$2" | sort -g | awk '{ v[NR] = $1 }
    END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The goals: first paint at most 20 ms after the bare window's, idle processor use at most 1.2
# times the bare window's, peak memory at most 12 MB above it.
echo
printf '%-18s %15s %17s %16s\n' "median of $runs" first-paint-ms idle-cpu-percent peak-rss-kb
for n in "${!programs[@]}"; do
  printf '%-18s %15s %17s %16s\n' "${programs[$n]}" "$(median 1 "$work/result-$n")" \
    "$(median 2 "$work/result-$n")" "$(median 3 "$work/result-$n")"
done
echo
printf '%-18s %15s %17s %16s\n' "against bare" "at most +20" "at most x1.20" "at most +12288"
b1=$(median 1 "$work/result-0")
b2=$(median 2 "$work/result-0")
b3=$(median 3 "$work/result-0")
for n in "${!programs[@]}"; do
  [ "$n" = 0 ] && continue
  g1=$(median 1 "$work/result-$n")
  g2=$(median 2 "$work/result-$n")
  g3=$(median 3 "$work/result-$n")
  if [ "$b1" = - ] || [ "$g1" = - ]; then
    printf '%-18s %15s %17s %16s\n' "${programs[$n]}" - - -
    continue
  fi
  paint=$(awk -v b="$b1" -v g="$g1" 'BEGIN { d = g - b; printf "%+.1f %s", d, (d <= 20 ? "met" : "MISSED") }')
  cpu=$(awk -v b="$b2" -v g="$g2" 'BEGIN { if (b <= 0) { print "-"; exit }
    r = g / b; printf "x%.2f %s", r, (r <= 1.2 ? "met" : "MISSED") }')
  rss=$(awk -v b="$b3" -v g="$g3" 'BEGIN { d = g - b; printf "%+d %s", d, (d <= 12 * 1024 ? "met" : "MISSED") }')
  printf '%-18s %15s %17s %16s\n' "${programs[$n]}" "$paint" "$cpu" "$rss"
done
