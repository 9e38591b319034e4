#!/usr/bin/env bash
# The real binary's habits as a process: --help, the no-display and no-assets errors, bad options, and SIGINT and
# SIGTERM (the game saves, then ends with 128 + the signal).
set -uo pipefail
game=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export BLOCKGRID_DATA_DIR="$scratch/data" SDL_AUDIODRIVER=dummy
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

expect() {  # expect CODE TEXT -- command...: exit status CODE and TEXT somewhere in its output
  local code=$1 text=$2
  shift 3
  local out status
  out=$("$@" 2>&1)
  status=$?
  [ "$status" -eq "$code" ] || fail "$* ended $status, not $code: $out"
  grep -qF -- "$text" <<<"$out" || fail "$* did not say '$text': $out"
}

expect 0 "Keys:" -- "$game" --help
expect 0 "BLOCKGRID_DATA_DIR" -- "$game" --help
expect 2 "unknown argument '--frobnicate'" -- "$game" --frobnicate
expect 2 "unexpected argument 'extra'" -- "$game" -- extra
expect 1 "no display found (DISPLAY and WAYLAND_DISPLAY are unset); without one, run with --screenshot FILE or --automation" \
  -- env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game"
expect 1 "no asset tree in '$scratch/none' (given by --assets)" -- "$game" --assets "$scratch/none" --screenshot x.png
expect 1 "given by BLOCKGRID_ASSETS" -- env BLOCKGRID_ASSETS="$scratch/none" "$game" --screenshot x.png
# Without a display a screenshot still works: the offscreen driver is chosen for it.
expect 0 "screenshot" -- env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --screenshot "$scratch/s.png" --after 0.1
expect 0 "using English" -- "$game" --lang=de --screenshot "$scratch/s.png" --after 0.1

for signal in INT TERM; do
  SDL_VIDEODRIVER=offscreen "$game" >"$scratch/log" 2>&1 &
  pid=$!
  # The window is up, and with it the game's own signal handlers; a signal before them would end the process
  # with the same status and test nothing.
  for _ in $(seq 300); do grep -q "host: .* video, GL" "$scratch/log" && break; sleep 0.1; done
  grep -q "host: .* video, GL" "$scratch/log" || fail "the game did not get its window up"
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  want=$([ "$signal" = INT ] && echo 130 || echo 143)
  [ "$status" -eq "$want" ] || fail "SIG$signal ended the game with $status, not $want"
done
[ "$failures" -eq 0 ] && echo "all process checks passed"
exit $((failures > 0))
