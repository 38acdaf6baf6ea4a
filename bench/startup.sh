#!/usr/bin/env bash
# Start-up of the game under Xvfb: from process start to the first presented frame, loading
# every asset, and the peak memory, over several runs (medians).
#   bench/startup.sh [RUNS]      (needs build/miravela, xvfb-run and /usr/bin/time)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-11}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for _ in $(seq "$runs"); do
  out="$(xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -v build/miravela --frames 1 --timing \
    --save-dir "$work" 2>&1)"
  sed -n 's/.*first frame presented after \([0-9.]*\) ms.*/\1/p' <<<"$out" >>"$work/first"
  sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): 0:\([0-9.]*\).*/\1/p' <<<"$out" >>"$work/wall"
  sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' <<<"$out" >>"$work/peak"
done
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "first frame presented, from the start of main: median $(median "$work/first") ms over $runs runs"
echo "whole process, start to exit after that frame: median $(median "$work/wall") s"
echo "peak memory: median $(($(median "$work/peak") / 1024)) MB, worst $(($(sort -g "$work/peak" | tail -1) / 1024)) MB"
