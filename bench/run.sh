#!/usr/bin/env bash
# Every benchmark, offscreen on the machine's GL (Mesa llvmpipe here), then one line per performance budget.
# Usage: bench/run.sh BUILD_DIR   (PAIRS=9, TSP2_PAIRS=7 and REPEATS=3 by default)
#
# The machine is shared and its GL driver is a software one, so a time in milliseconds moves with the hour.
# The budgets are therefore
# - counted, per frame, over every scenario of the real game (bench/game_bench.cpp): draw calls, vertices,
#   overdraw, the main thread's heap allocations, texture uploads and image decodes after loading. Each is the
#   worst frame of the worst of REPEATS runs;
# - ratios of two loops timed in turns in one run (A B A B ..., PAIRS pairs at least seven): the median of the
#   pair ratios, the lowest and highest beside it. A busy minute slows both halves of a pair alike;
# - absolute only where the figure is robust: cold start, peak resident memory, the save after a move, asset
#   generation (each the worst of REPEATS runs).
# The two-core play run (frame rate, intervals over 20 ms) is shown as information: how late the scheduler wakes
# a paced loop on a shared host says nothing about the game.
set -euo pipefail

build=${1:?usage: bench/run.sh BUILD_DIR}
sprite="$build/bench/sprite_bench"
game="$build/bench/game_bench"
assetgen="$build/tools/assetgen/assetgen"
for program in "$sprite" "$game" "$assetgen" "$build/bench/save_bench" "$build/bench/sim_bench"; do
  [ -x "$program" ] || { echo "run.sh: $program is missing; build the release preset first" >&2; exit 1; }
done
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-4}
pairs=${PAIRS:-9}
tsp2_pairs=${TSP2_PAIRS:-7}  # 20 s a pair
[ "$pairs" -ge 7 ] && [ "$tsp2_pairs" -ge 7 ] || { echo "run.sh: PAIRS and TSP2_PAIRS must be at least 7" >&2; exit 1; }
repeats=${REPEATS:-3}

testsprite=$(dpkg -L libsdl2-tests 2>/dev/null | grep '/testsprite2$' | head -n1 || true)
testsprite=${testsprite:-/usr/libexec/installed-tests/SDL2/testsprite2}

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" | head -n1; }
fields() { sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }  # one a line
# The largest of the numbers on stdin ("n/a" if there are none).
maximum() { awk 'NF && $1 != "n/a" { if (!n++ || $1 > m) m = $1 } END { print (n ? m : "n/a") }'; }
# Median, lowest and highest of the numbers on stdin, as "median min max".
spread() { sort -g | awk 'NF && $1 != "n/a" { v[++n] = $1 } END {
  if (n) printf "%.3f %.3f %.3f\n", v[int((n + 1) / 2)], v[1], v[n]; else print "n/a n/a n/a" }'; }

budgets=()
# budget NAME VALUE UNIT LIMIT le|ge [NOTE]
budget() {
  local verdict
  verdict=$(awk -v v="$2" -v l="$4" -v how="$5" 'BEGIN {
    if (v == "n/a") print "over"; else if (how == "le") print (v <= l ? "ok" : "over"); else print (v >= l ? "ok" : "over") }')
  budgets+=("budget $1: $2 $3 (limit $4) $verdict${6:+ ($6)}")
}

echo "== counted per frame, the real game at 720 x 1280 (worst frame of $repeats runs; play once, paced, on two cores)"
printf "%-14s %7s %10s %9s %9s %12s %8s %8s %9s\n" scenario frames "draw calls" vertices overdraw allocations \
  uploads decodes pictures
counts=""
for scenario in clear6 bombs video gameover screens; do
  runs=""
  for ((run = 0; run < repeats; run++)); do runs+=$("$game" --scenario "$scenario" 2>/dev/null | grep '^counts ')$'\n'; done
  counts+=$runs
  # The whole run of each scenario (the screens it passed through and its move), worst over the runs.
  whole=$(echo "$runs" | grep "^counts scenario=$scenario ")
  printf "%-14s %7s %10s %9s %9s %12s %8s %8s %9s\n" "$scenario" "$(echo "$whole" | fields frames | maximum)" \
    "$(echo "$whole" | fields draw_calls_max | maximum)" "$(echo "$whole" | fields vertices_max | maximum)" \
    "$(echo "$whole" | fields overdraw_max | maximum)" "$(echo "$whole" | fields allocations_max | maximum)" \
    "$(echo "$whole" | fields uploads | maximum)" "$(echo "$whole" | fields decodes | maximum)" \
    "$(echo "$whole" | fields pictures_taken | maximum)"
done
play=$(LP_NUM_THREADS=2 taskset -c 0,1 "$game" --scenario play 2>/dev/null)
counts+=$(echo "$play" | grep '^counts ')$'\n'
for scenario in play steady-play; do
  line=$(echo "$play" | grep "^counts scenario=$scenario ")
  printf "%-14s %7s %10s %9s %9s %12s %8s %8s %9s\n" "$scenario" "$(echo "$line" | field frames)" \
    "$(echo "$line" | field draw_calls_max)" "$(echo "$line" | field vertices_max)" \
    "$(echo "$line" | field overdraw_max)" "$(echo "$line" | field allocations_max)" \
    "$(echo "$line" | field uploads)" "$(echo "$line" | field decodes)" "$(echo "$line" | field pictures_taken)"
done
every() { echo "$counts" | grep '^counts ' | sed -n "s/.* $1=\([^ ]*\).*/\1/p" | maximum; }
picture_overdraw=$(every picture_overdraw_max)
echo "(overdraw leaves out the frames that take a backdrop picture, once a screen settles: they draw its layers" \
  "twice, into the picture and from it; the worst of them: $picture_overdraw)"
echo "(allocations count ours; the GL driver's own, compiling a shader variant the first time a state is drawn," \
  "are told apart by the caller's address and left out; their worst frame: $(every driver_allocations_max))"
echo "(the move's worst frame per scenario, allocations: $(echo "$counts" | grep -- '-move ' |
  sed -n 's/^counts scenario=\([^ ]*\)-move .* allocations_max=\([0-9]*\).*/\1 \2/p' | sort -u -k1,1 | tr '\n' ' '))"

echo "== each scenario's worst frame, main-thread CPU, against a plain-GL replay of its draw calls ($pairs pairs a" \
  "scenario; the budget is on the scenario with the heaviest worst frame)"
printf "%-10s %10s %10s %10s %8s %8s %8s\n" scenario "engine ms" "GL part" "replay ms" median min max
heaviest=0 worst_replay=n/a
for scenario in clear6 bombs video gameover; do
  lines=$("$game" --scenario replay "$scenario" "$pairs" 2>/dev/null | grep '^pair ')
  read -r median low high <<<"$(echo "$lines" | fields ratio | spread)"
  engine_ms=$(echo "$lines" | fields engine_ms | spread | cut -d' ' -f1)
  printf "%-10s %10s %10s %10s %8s %8s %8s\n" "$scenario" "$engine_ms" \
    "$(echo "$lines" | fields engine_submit_ms | spread | cut -d' ' -f1)" \
    "$(echo "$lines" | fields replay_ms | spread | cut -d' ' -f1)" "$median" "$low" "$high"
  if awk -v a="$engine_ms" -v b="$heaviest" 'BEGIN { exit !(a > b) }'; then heaviest=$engine_ms worst_replay=$median; fi
done

echo "== sprite batch, engine against a minimal raw-GL loop of the same quads (one process, in turns: 60 frames" \
  "each, waiting for the GPU each frame; the main thread's CPU of the median frame)"
printf "%-8s %14s %14s %10s %8s %8s\n" sprites "engine cpu ms" "raw cpu ms" median min max
declare -A raw_ratio tsp2_ratio
for n in 1000 10000; do
  line=$("$sprite" --mode pairs --sprites "$n" --frames 60 --pairs "$pairs")
  raw_ratio[$n]=$(echo "$line" | field ratio_median)
  printf "%-8s %14s %14s %10s %8s %8s\n" "$n" "$(echo "$line" | field engine_cpu_ms)" "$(echo "$line" | field raw_cpu_ms)" \
    "${raw_ratio[$n]}" "$(echo "$line" | field ratio_min)" "$(echo "$line" | field ratio_max)"
done
echo "GL: $(echo "$line" | sed -n 's/.* gl=//p'); LP_NUM_THREADS=$LP_NUM_THREADS"

# testsprite2 with N sprites, measured as the engine's free-running loop is: prints its main thread's CPU ms per
# frame over the window of its second frame-rate line (5 s to 10 s; each line covers the frames since the one
# before). The thread's CPU time (nanoseconds, the first field of its schedstat) is read as each line arrives.
testsprite_cpu() {
  local n=$1 fd pid line lines=0 fps="" t0 c0 t1 c1 rest
  [ -x "$testsprite" ] || { echo "n/a"; return; }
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
  if [ -z "$fps" ] || [ -z "${t0:-}" ] || [ -z "${t1:-}" ]; then echo "n/a"; return; fi
  awk -v f="$fps" -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" 'BEGIN { printf "%.3f\n", (c1 - c0) / 1e6 / (f * (t1 - t0)) }'
}

echo "== testsprite2 (Debian's libsdl2-tests) against the engine, both free running, N sprites of 32 x 32 at" \
  "720 x 1280, the main thread's CPU per frame from 5 s to 10 s; $tsp2_pairs pairs in turns"
printf "%-8s %14s %14s %10s %8s %8s\n" sprites "engine cpu ms" "tsp2 cpu ms" median min max
for n in 1000 10000; do
  ratios="" engine_ms="" tsp2_ms=""
  for ((pair = 0; pair < tsp2_pairs; pair++)); do
    e=$("$sprite" --mode engine --sprites "$n" --free-run | field main_cpu_ms)
    t=$(testsprite_cpu "$n")
    engine_ms+=$e$'\n'
    tsp2_ms+=$t$'\n'
    [ "$t" = "n/a" ] || ratios+=$(awk -v a="$t" -v b="$e" 'BEGIN { printf "%.3f", a / b }')$'\n'
  done
  read -r median low high <<<"$(echo "$ratios" | spread)"
  tsp2_ratio[$n]=$median
  printf "%-8s %14s %14s %10s %8s %8s\n" "$n" "$(echo "$engine_ms" | spread | cut -d' ' -f1)" \
    "$(echo "$tsp2_ms" | spread | cut -d' ' -f1)" "$median" "$low" "$high"
done

echo "== memory, start-up, saving, asset generation (the worst of $repeats runs each)"
peak="" start="" save="" gen=""
key=$(sed -n 's/^BLOCKGRID_ASSET_KEY:[A-Z]*=//p' "$build/CMakeCache.txt")
for ((run = 0; run < repeats; run++)); do
  peak+=$("$game" --scenario journey 2>/dev/null | grep '^journey ' | field peak_rss_mb)$'\n'
  start+=$("$game" --scenario start 2>/dev/null | grep '^start ' | field home_ms)$'\n'
  # The save after a settled move on the build tree's disk (not a memory file system): 500 saves of a changing
  # game, the main thread's share (the commit itself runs on the store's writer thread).
  save+=$("$build/bench/save_bench" "$build/bench-data" | field save_ms_p99)$'\n'
  out=$(mktemp -d)
  gen_start=$(date +%s.%N)
  "$assetgen" --out "$out/assets" --key "${key:-0}" >/dev/null 2>&1 || true
  gen+=$(awk -v a="$gen_start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')$'\n'
  rm -rf "$out"
done
peak=$(echo "$peak" | maximum)
start_s=$(echo "$start" | maximum | awk '{ printf "%.2f", $1 / 1000 }')
save=$(echo "$save" | maximum)
gen=$(echo "$gen" | maximum)
echo "peak RSS over start -> home -> game -> result: $peak MB; cold start to home: $start_s s; saving after a move" \
  "(p99 of 500): $save ms; asset generation from scratch: $gen s"

echo "== the simulator: random play on one core (dealing and playability included), and one recorded move" \
  "sequence replayed by it and by the tests' plain rules model in turns ($pairs pairs)"
simulator=$(taskset -c 0 "$build/bench/sim_bench" "$pairs")
echo "$simulator" | grep -v '^pair '
sim_moves=$(echo "$simulator" | grep '^random ' | field moves_per_s)
sim_allocations=$(echo "$simulator" | grep '^random ' | field allocations)
sim_ratio=$(echo "$simulator" | grep '^versus_rules_model ' | field ratio_median)
env_steps=n/a vector_steps=n/a
if [ -d "$build/python/blockgrid_sim" ]; then
  python_rates=$(PYTHONPATH="$build/python" taskset -c 0 /usr/bin/python3 "$(dirname "$0")/sim_python_bench.py")
  echo "$python_rates"
  env_steps=$(echo "$python_rates" | field env_steps_per_s)
  vector_steps=$(echo "$python_rates" | field vector256_steps_per_s)
fi

echo "== information, not budgets: the game screen in play on two cores (taskset -c 0,1, llvmpipe with two" \
  "threads), paced at 60 frames a second for 20 s a mode, then back-to-back six-line clears and bomb chains"
echo "$play" | grep '^play '
LP_NUM_THREADS=2 taskset -c 0,1 "$game" --scenario stress 2>/dev/null | grep '^stress '

budget "draw calls on any frame" "$(every draw_calls_max)" calls 15 le
budget "overdraw on the worst frame" "$(every overdraw_max)" x 2.5 le
budget "heap allocations per frame in steady play" \
  "$(echo "$counts" | grep '^counts scenario=steady-play ' | field allocations_max)" allocations 0 le
budget "heap allocations on any frame" "$(every allocations_max)" allocations 10 le
budget "image decodes and texture uploads on the main thread after loading" \
  "$(($(every decodes) + $(every uploads)))" images 0 le
budget "vertices on the worst frame" "$(every vertices_max)" vertices 3000 le
budget "worst frame CPU / plain-GL replay of its draw calls" "$worst_replay" x 1.25 le
budget "sprite batch engine/raw GL CPU at 1000" "${raw_ratio[1000]}" x 1.1 le
budget "sprite batch engine/raw GL CPU at 10000" "${raw_ratio[10000]}" x 1.1 le
budget "testsprite2/engine main-thread CPU at 1000" "${tsp2_ratio[1000]}" x 1.8 ge
budget "testsprite2/engine main-thread CPU at 10000" "${tsp2_ratio[10000]}" x 1.8 ge
budget "cold start to home" "$start_s" s 1 le
budget "peak resident memory at 720 x 1280" "$peak" MB 130 le
budget "saving the game after a move, main thread (p99)" "$save" ms 2 le
budget "asset generation" "$gen" s 10 le
budget "simulator moves a second, random play on one core" "$sim_moves" moves/s 1000000 ge
budget "simulator / plain rules model, legal moves and plays" "$sim_ratio" x 10 ge
budget "heap allocations in the simulator's moves" "$sim_allocations" allocations 0 le
budget "Python Env steps a second" "$env_steps" steps/s 100000 ge
budget "Python VectorEnv(256) steps a second" "$vector_steps" steps/s 1000000 ge
printf '%s\n' "${budgets[@]}"
