#!/usr/bin/env bash
# Pictures a second, processor time and peak memory of the game in a window under Xvfb, each
# scene played for a while at 1280 x 720 and at 1920 x 1080, shown at the display's rate
# ("loop") and, for comparison, each logic frame drawn and presented once ("direct"). The X
# server's own time (it copies every picture to its screen) is given beside the game's.
#   bench/present.sh [SECONDS] [SCENE...]    (needs build/bench_present and Xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
shift || true
scenes=("$@")
[[ ${#scenes[@]} -gt 0 ]] || scenes=(menu city map level150 wave4)
ticks="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
for size in 1280x720 1920x1080; do
  display=90
  while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
  for scene in "${scenes[@]}"; do
    for mode in direct loop; do
      flag=""
      [[ $mode == direct ]] && flag="--direct"
      before="$(cpu_ticks "$server")"
      start="$(date +%s.%N)"
      line="$(DISPLAY=":$display" build/bench_present --scene "$scene" --size "$size" --seconds "$seconds" $flag \
        2>/dev/null)"
      end="$(date +%s.%N)"
      after="$(cpu_ticks "$server")"
      x="$(awk -v t="$((after - before))" -v hz="$ticks" -v a="$start" -v b="$end" \
        'BEGIN { printf "%.3f", t / hz / (b - a) }')"
      echo "$line  X server $x cores"
    done
  done
  kill "$server"
  wait "$server" 2>/dev/null || true
done
