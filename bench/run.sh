#!/usr/bin/env bash
# N moving sprites at 720 x 1280 three ways: through the engine, through a minimal raw-GL batch of the same
# quads, and through SDL2's own testsprite2 (Debian's libsdl2-tests), all offscreen on the same GL, so
# the engine's overhead shows as a ratio; then the main-thread cost of the save after a move
# (bench/save_bench.cpp). Usage: bench/run.sh BUILD_DIR  (FRAMES=300 by default)
#
# "ms/frame" waits for the GPU every frame (glFinish); "cpu ms" is update plus draw submission alone.
# testsprite2 never waits for the GPU under the offscreen driver, so its figure compares with "cpu ms".
set -euo pipefail

build=${1:?usage: bench/run.sh BUILD_DIR}
bench="$build/bench/sprite_bench"
[ -x "$bench" ] || { echo "run.sh: $bench is missing; build the 'sprite_bench' target first" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-4}
frames=${FRAMES:-300}

testsprite=$(dpkg -L libsdl2-tests 2>/dev/null | grep '/testsprite2$' | head -n1 || true)
testsprite=${testsprite:-/usr/libexec/installed-tests/SDL2/testsprite2}

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }

# testsprite2 prints its rate when its iterations are done but may not exit under the offscreen driver, so
# its output is watched and the process ended once the figure is there (or after two minutes).
testsprite_ms() {
  local n=$1 out pid waited=0 fps=""
  [ -x "$testsprite" ] || { echo "n/a"; return; }
  out=$(mktemp)
  (cd "$(dirname "$testsprite")" && exec ./testsprite2 --geometry 720x1280 --renderer opengles2 \
      --iterations "$frames" "$n") >"$out" 2>&1 &
  pid=$!
  while [ $waited -lt 1200 ]; do
    fps=$(sed -n 's/.* \([0-9.]*\) frames per second.*/\1/p' "$out" | head -n1)
    [ -n "$fps" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
    waited=$((waited + 1))
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$out"
  if [ -n "$fps" ]; then awk -v f="$fps" 'BEGIN { printf "%.3f", 1000 / f }'; else echo "n/a"; fi
}

printf "%-8s %14s %14s %12s %14s %14s %16s %12s %14s\n" sprites "engine ms/fr" "raw GL ms/fr" "engine/raw" \
  "engine cpu ms" "raw cpu ms" "testsprite2 ms" "draw calls" "cpu/tsp2"
for n in 1000 10000; do
  engine=$("$bench" --mode engine --sprites "$n" --frames "$frames")
  raw=$("$bench" --mode raw --sprites "$n" --frames "$frames")
  e_ms=$(echo "$engine" | field frame_ms)
  e_cpu=$(echo "$engine" | field cpu_ms)
  e_calls=$(echo "$engine" | field draw_calls)
  r_ms=$(echo "$raw" | field frame_ms)
  r_cpu=$(echo "$raw" | field cpu_ms)
  t_ms=$(testsprite_ms "$n")
  ratio_raw=$(awk -v a="$e_ms" -v b="$r_ms" 'BEGIN { printf "%.2f", a / b }')
  ratio_t=$( [ "$t_ms" = "n/a" ] && echo n/a || awk -v a="$e_cpu" -v b="$t_ms" 'BEGIN { printf "%.2f", a / b }')
  printf "%-8s %14s %14s %12s %14s %14s %16s %12s %14s\n" "$n" "$e_ms" "$r_ms" "$ratio_raw" "$e_cpu" "$r_cpu" \
    "$t_ms" "$e_calls" "$ratio_t"
done
echo "GL: $(echo "$engine" | sed -n 's/.* gl=//p'); LP_NUM_THREADS=$LP_NUM_THREADS; $frames frames after 30 warm-up frames"

# The save after a settled move, on the disk of the build tree (not a memory file system).
save=$("$build/bench/save_bench" "$build/bench-data")
echo "save after a move: $save"
save_p99=$(echo "$save" | field save_ms_p99)
verdict=$(awk -v v="$save_p99" 'BEGIN { print (v <= 2 ? "ok" : "over") }')
echo "budget saving the game after a move, main thread (p99): $save_p99 ms (limit 2 ms) $verdict"
