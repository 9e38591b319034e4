#!/usr/bin/env bash
# Every benchmark, offscreen on the machine's GL (Mesa llvmpipe here), then one line per performance budget
# of the design. Usage: bench/run.sh BUILD_DIR  (FRAMES=300 and REPEATS=3 by default)
#
# 1. Sprite batch: N moving 32 x 32 sprites at 720 x 1280 through the engine and through a minimal raw-GL
#    batch of the same quads, each frame waiting for the GPU: "ms/frame" is the whole frame, "cpu ms" update
#    plus draw submission (the median frame's CPU time). The two loops take turns, REPEATS + 2 times each,
#    and each figure is the median of its runs, the ratio the median of the ratios of runs side by side: the
#    machine is shared, and a run can fall in a busy minute. Then
#    the engine against SDL2's testsprite2 (Debian's libsdl2-tests; N sprites of
#    its 32 x 32 icon, plus four fixed in the corners, at 720 x 1280), like for like: both loops free running
#    (neither waits for the GPU, as neither would in an application, and testsprite2 cannot be made to wait),
#    over the same steady window, 5 s to 10 s after the loop began (the window of testsprite2's second
#    frame-rate line; its first one includes start-up). Two figures per frame over that window:
#    - wall time, which on a software GPU (llvmpipe) is bound by the rasteriser's threads filling the same
#      pixels for both programs, so it follows the machine's load more than either program;
#    - the main thread's CPU time, which holds everything each program itself does per frame (its update, its
#      batching, the driver's vertex and triangle work for its draw calls) and leaves out the rasteriser's
#      threads. This is the program's cost, and the testsprite2/engine budget is on it.
#    These two programs also take turns, REPEATS times each; each figure is the median of its runs, each ratio the
#    median of the ratios of runs side by side.
# 2. The real game's busiest moments, each draw calls and the main thread's CPU per frame; each moment is
#    played REPEATS times and the run with the median worst frame is shown.
# 3. Peak resident memory over start -> home -> a game -> result; cold start; saving after a move
#    (bench/save_bench.cpp).
# 4. The game screen in play at 720 x 1280 on two cores (taskset -c 0,1, llvmpipe with two threads), paced
#    at 60 frames a second as the host paces itself: each mode played at a person's pace for 20 s (the
#    budget; REPEATS runs, the one with the median count of long intervals shown), then the worst case,
#    back-to-back six-line clears and bomb chains (shown, not a budget).
# 5. Asset generation from scratch.
set -euo pipefail

build=${1:?usage: bench/run.sh BUILD_DIR}
sprite="$build/bench/sprite_bench"
game="$build/bench/game_bench"
assetgen="$build/tools/assetgen/assetgen"
for program in "$sprite" "$game" "$assetgen"; do
  [ -x "$program" ] || { echo "run.sh: $program is missing; build the release preset first" >&2; exit 1; }
done
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-4}
frames=${FRAMES:-300}
repeats=${REPEATS:-3}
sprite_repeats=$((repeats + 2))  # these runs are short

testsprite=$(dpkg -L libsdl2-tests 2>/dev/null | grep '/testsprite2$' | head -n1 || true)
testsprite=${testsprite:-/usr/libexec/installed-tests/SDL2/testsprite2}

field_all() { sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }
field() { field_all "$1" | head -n1; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "n/a") }'; }
# Of the lines on stdin, the one whose FIELD is the median (a run is shown whole, not mixed with others).
median_line() {
  awk -v key="$1" '{ for (i = 1; i <= NF; i++) if (index($i, key "=") == 1) print substr($i, length(key) + 2) "\t" $0 }' |
    sort -g | awk -F '\t' '{ line[NR] = $2 } END { if (NR) print line[int((NR + 1) / 2)] }'
}
# Runs a command REPEATS times; prints its output lines that start with PREFIX, a line a run.
each_run() {
  local prefix=$1 run
  shift
  for ((run = 0; run < repeats; run++)); do "$@" 2>/dev/null | grep "^$prefix" | head -n1; done
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

# testsprite2 with N sprites, measured as the engine's free-running loop is: prints "FRAME_MS MAIN_CPU_MS" for
# the window of its second frame-rate line (5 s to 10 s; each line covers the frames since the previous one).
# The main thread's CPU time (nanoseconds, the first field of its schedstat) is read as each line arrives;
# the frames in the window are that line's rate times the time between the two readings.
testsprite_window() {
  local n=$1 fd pid line lines=0 fps="" t0 c0 t1 c1 rest
  [ -x "$testsprite" ] || { echo "n/a n/a"; return; }
  exec {fd}< <(cd "$(dirname "$testsprite")" && exec ./testsprite2 --geometry 720x1280 --renderer opengles2 "$n" 2>&1)
  pid=$!  # the process, whose main thread has the same id
  while IFS= read -r -t 60 -u "$fd" line; do
    case $line in *" frames per second"*) ;; *) continue ;; esac
    lines=$((lines + 1))
    if [ "$lines" -eq 1 ]; then
      read -r c0 rest <"/proc/$pid/task/$pid/schedstat" && t0=${EPOCHREALTIME/,/.}
    else
      read -r c1 rest <"/proc/$pid/task/$pid/schedstat" && t1=${EPOCHREALTIME/,/.}
      fps=$(echo "$line" | sed -n 's/.* \([0-9.]*\) frames per second.*/\1/p')
      break
    fi
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exec {fd}<&-
  if [ -z "$fps" ] || [ -z "${t0:-}" ] || [ -z "${t1:-}" ]; then echo "n/a n/a"; return; fi
  awk -v f="$fps" -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" \
    'BEGIN { printf "%.3f %.3f\n", 1000 / f, (c1 - c0) / 1e6 / (f * (t1 - t0)) }'
}

budgets=()
# budget NAME VALUE UNIT LIMIT le|ge
budget() {
  local verdict
  verdict=$(awk -v v="$2" -v l="$4" -v how="$5" 'BEGIN {
    if (v == "n/a") print "over"; else if (how == "le") print (v <= l ? "ok" : "over"); else print (v >= l ? "ok" : "over") }')
  budgets+=("budget $1: $2 $3 (limit $4) $verdict")
}

echo "== sprite batch (waiting for the GPU each frame; $frames frames after 30 warm-up frames; medians of $sprite_repeats" \
  "runs each, the ratio the median of each pair's)"
printf "%-8s %14s %14s %14s %14s %12s %12s\n" sprites "engine ms/fr" "raw GL ms/fr" "engine cpu ms" "raw cpu ms" \
  "cpu eng/raw" "draw calls"
declare -A cpu_ratio main_cpu_ratio
for n in 1000 10000; do
  engine_runs="" raw_runs="" pair_ratios=""
  for ((run = 0; run < sprite_repeats; run++)); do
    engine=$("$sprite" --mode engine --sprites "$n" --frames "$frames")
    raw=$("$sprite" --mode raw --sprites "$n" --frames "$frames")
    engine_runs+=$engine$'\n'
    raw_runs+=$raw$'\n'
    pair_ratios+=$(ratio "$(echo "$engine" | field cpu_ms)" "$(echo "$raw" | field cpu_ms)")$'\n'
  done
  e_cpu=$(echo "$engine_runs" | field_all cpu_ms | median)
  r_cpu=$(echo "$raw_runs" | field_all cpu_ms | median)
  # The ratio of each run to the other loop's run beside it, then the median of those: a slow minute
  # slows both runs of a pair.
  cpu_ratio[$n]=$(echo "$pair_ratios" | awk 'NF' | median)
  printf "%-8s %14s %14s %14s %14s %12s %12s\n" "$n" "$(echo "$engine_runs" | field_all frame_ms | median)" \
    "$(echo "$raw_runs" | field_all frame_ms | median)" "$e_cpu" "$r_cpu" "${cpu_ratio[$n]}" \
    "$(echo "$engine_runs" | field draw_calls)"
done
echo "GL: $(echo "$engine_runs" | sed -n 's/.* gl=//p' | head -n1); LP_NUM_THREADS=$LP_NUM_THREADS"

echo "== sprite batch against testsprite2 (both free running, frames from 5 s to 10 s; per frame: wall time," \
  "then the main thread's CPU; medians of $repeats runs each, the ratios the median of each pair's)"
printf "%-8s %14s %14s %14s %14s %14s %14s\n" sprites "engine ms/fr" "tsp2 ms/fr" "tsp2/engine" \
  "engine cpu ms" "tsp2 cpu ms" "tsp2/engine"
for n in 1000 10000; do
  engine_runs="" tsp2_runs="" loop_ratios="" cpu_ratios=""
  for ((run = 0; run < repeats; run++)); do
    engine=$("$sprite" --mode engine --sprites "$n" --free-run)
    read -r t_run_loop t_run_cpu <<<"$(testsprite_window "$n")"
    engine_runs+=$engine$'\n'
    tsp2_runs+="$t_run_loop $t_run_cpu"$'\n'
    [ "$t_run_loop" = "n/a" ] || loop_ratios+=$(ratio "$t_run_loop" "$(echo "$engine" | field loop_ms)")$'\n'
    [ "$t_run_cpu" = "n/a" ] || cpu_ratios+=$(ratio "$t_run_cpu" "$(echo "$engine" | field main_cpu_ms)")$'\n'
  done
  e_loop=$(echo "$engine_runs" | field_all loop_ms | median)
  e_cpu=$(echo "$engine_runs" | field_all main_cpu_ms | median)
  t_loop=$(echo "$tsp2_runs" | awk 'NF && $1 != "n/a" { print $1 }' | median)
  t_cpu=$(echo "$tsp2_runs" | awk 'NF && $2 != "n/a" { print $2 }' | median)
  # As for the raw-GL loop above: the ratio of each run to the other program's run beside it, then the median.
  loop_ratio=$(echo "$loop_ratios" | awk 'NF' | median)
  main_cpu_ratio[$n]=$(echo "$cpu_ratios" | awk 'NF' | median)
  printf "%-8s %14s %14s %14s %14s %14s %14s\n" "$n" "$e_loop" "$t_loop" "$loop_ratio" "$e_cpu" "$t_cpu" \
    "${main_cpu_ratio[$n]}"
done

echo "== the game's busiest moments (main thread CPU ms per frame, from the move until its effects are over;" \
  "the run with the median max of $repeats)"
printf "%-10s %8s %8s %8s %8s %10s\n" moment median p95 max "wall max" "draw calls"
worst_cpu=0
worst_calls=0
for scenario in clear6 bombs video gameover; do
  line=$(each_run 'game ' "$game" --scenario "$scenario" | median_line cpu_max)
  max=$(echo "$line" | field cpu_max)
  calls=$(echo "$line" | field draw_calls_max)
  printf "%-10s %8s %8s %8s %8s %10s\n" "$scenario" "$(echo "$line" | field cpu_median)" \
    "$(echo "$line" | field cpu_p95)" "$max" "$(echo "$line" | field wall_max)" "$calls"
  worst_cpu=$(awk -v a="$worst_cpu" -v b="$max" 'BEGIN { print (b > a ? b : a) }')
  worst_calls=$(awk -v a="$worst_calls" -v b="$calls" 'BEGIN { print (b > a ? b : a) }')
done
result=$("$game" --scenario gameover 2>/dev/null | grep '^game scenario=result')
echo "(the result screen appearing after the grey-out, a change of screen: CPU max $(echo "$result" | field cpu_max) ms," \
  "$(echo "$result" | field draw_calls_max) draw calls)"
screens=$("$game" --scenario screens 2>/dev/null | grep '^screens ')
echo "screens: home $(echo "$screens" | field home_draw_calls), game $(echo "$screens" | field game_draw_calls)," \
  "result $(echo "$screens" | field result_draw_calls) draw calls; a quiet frame's CPU (median ms): home" \
  "$(echo "$screens" | field home_cpu_median), game $(echo "$screens" | field game_cpu_median), result" \
  "$(echo "$screens" | field result_cpu_median)"
for key in home_draw_calls game_draw_calls result_draw_calls; do
  worst_calls=$(awk -v a="$worst_calls" -v b="$(echo "$screens" | field $key)" 'BEGIN { print (b > a ? b : a) }')
done

echo "== memory, start-up, saving"
peak=$("$game" --scenario journey 2>/dev/null | grep '^journey ' | field peak_rss_mb)
start=$("$game" --scenario start 2>/dev/null | grep '^start ' | field home_ms)
# The save after a settled move on the build tree's disk (not a memory file system): 500 saves of a changing
# game, the main thread's share (the commit itself runs on the store's writer thread).
save_line=$("$build/bench/save_bench" "$build/bench-data")
save=$(echo "$save_line" | field save_ms_p99)
echo "peak RSS over start -> home -> game -> result: $peak MB; cold start to home: $start ms; saving after a move: $save ms (p99 of 500: $save_line)"

echo "== game screen in play, 720 x 1280, two cores (the run with the median count of intervals over 20 ms of $repeats)"
play=$(LP_NUM_THREADS=2 each_run 'play ' taskset -c 0,1 "$game" --scenario play | median_line over_20ms)
echo "$play"
echo "$(LP_NUM_THREADS=2 taskset -c 0,1 "$game" --scenario stress 2>/dev/null | grep '^stress ') (worst case, not a budget)"

echo "== asset generation"
key=$(sed -n 's/^BLOCKGRID_ASSET_KEY:[A-Z]*=//p' "$build/CMakeCache.txt")
out=$(mktemp -d)
gen_start=$(date +%s.%N)
"$assetgen" --out "$out/assets" --key "${key:-0}" >/dev/null 2>&1 || true
gen_s=$(awk -v a="$gen_start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
rm -rf "$out"
echo "asset generation from scratch: $gen_s s"

budget "busiest game frame CPU" "$worst_cpu" ms 1 le
budget "draw calls on any screen" "$worst_calls" calls 15 le
budget "cold start to home" "$(awk -v v="$start" 'BEGIN { printf "%.2f", v / 1000 }')" s 1 le
budget "peak resident memory" "$peak" MB 130 le
budget "frame rate in play on 2 cores" "$(echo "$play" | field fps)" fps 59.5 ge
budget "frame intervals over 20 ms in play on 2 cores" "$(echo "$play" | field over_20ms)" intervals 0 le
budget "saving the game after a move, main thread (p99)" "$save" ms 2 le
budget "asset generation" "$gen_s" s 10 le
budget "sprite batch engine/raw CPU at 1000" "${cpu_ratio[1000]}" x 1.1 le
budget "sprite batch engine/raw CPU at 10000" "${cpu_ratio[10000]}" x 1.1 le
budget "sprite batch testsprite2/engine main-thread CPU at 1000" "${main_cpu_ratio[1000]}" x 1.8 ge
budget "sprite batch testsprite2/engine main-thread CPU at 10000" "${main_cpu_ratio[10000]}" x 1.8 ge
printf '%s\n' "${budgets[@]}"
