#!/usr/bin/env bash
# The GPU renderer's costs, under Xvfb with the GPU path forced (MIRAVELA_RENDERER=gpu, on
# Mesa's software rasteriser here): start-up to the first presented frame and peak memory at
# 1280 x 720 and 2560 x 1440, the latter also after playing a while in the menu, a level, the
# map, a character page and the city (each started on its own); and the pictures' build, once and twice the size.
#   bench/gpu.sh [RUNS]      (needs build/miravela, xvfb-run, /usr/bin/time and rsvg-convert)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# run SIZE RENDERER FRAMES [ARGS...]: median first-frame time (ms) and peak memory (MB)
run() {
  local size="$1" renderer="$2" frames="$3"
  shift 3
  : >"$work/first"
  : >"$work/peak"
  for _ in $(seq "$runs"); do
    out="$(MIRAVELA_RENDERER="$renderer" MIRAVELA_WINDOW="$size" xvfb-run -a -s "-screen 0 ${size}x24" \
      /usr/bin/time -v build/miravela --frames "$frames" --timing --save-dir "$work/save" "$@" 2>&1)"
    sed -n 's/.*first frame presented after \([0-9.]*\) ms.*/\1/p' <<<"$out" >>"$work/first"
    sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' <<<"$out" >>"$work/peak"
  done
  echo "$(median <"$work/first") ms, $(($(median <"$work/peak") / 1024)) MB"
}

echo "start-up to the first frame, and peak memory (medians of $runs runs):"
for size in 1280x720 2560x1440; do
  for renderer in software gpu; do
    echo "  $renderer at $size: $(run "$size" "$renderer" 1)"
  done
done

echo "peak memory at 2560 x 1440 after 150 frames in a room (GPU path):"
for room in room_menu_principal room_nivel001 room_mapa room_perfil room_ciudad; do
  echo "  $room: $(run 2560x1440 gpu 150 --room "$room" | sed 's/.*, //')"
done

echo "rasterising every picture (6 at a time, CPU seconds):"
python3 - "$work" <<'EOF' >"$work/commands"
import json, sys
sprites = json.load(open("assets/sprites.json"))["sprites"]
for name, s in sprites.items():
    w, h = s["size"]
    strip = w * s.get("frames", 1)
    for k in (1, 2):
        print(k, "rsvg-convert --width=%d --height=%d --format=png --output=%s/%s-%d.png assets/sprites/%s.svg"
              % (k * strip, k * h, sys.argv[1], name, k, name))
EOF
for k in 1 2; do
  grep "^$k " "$work/commands" | cut -d' ' -f2- >"$work/at$k"
  /usr/bin/time -f "  at ${k}x: %U s user, %S s system, %e s wall" xargs -P6 -I{} sh -c "{}" <"$work/at$k"
done
