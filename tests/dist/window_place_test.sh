#!/usr/bin/env bash
# The remembered window comes back exactly where it was, under a window manager that decorates it (a title
# bar and a border): three runs in a row on a virtual X display, each closed with SIGTERM, each one's window
# measured from outside. Needs Xvfb, openbox and xwininfo (scripts/install-deps.sh installs them).
set -uo pipefail
game=$1
for tool in Xvfb openbox xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 0; }
done
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# A free display number: the lock file X keeps for it is absent.
display=
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "$display" ] || { echo "FAILED: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xwininfo -display "$display" -root >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox >"$scratch/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# The window's top-left corner on the screen, as "X Y", once it is mapped.
placeOf() {
  local line
  for _ in $(seq 100); do
    line=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep '"Blockgrid"' | grep -v '0x0+' | head -1)
    [ -n "$line" ] && break
    sleep 0.1
  done
  sed -E 's/.* \+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2/' <<<"$line"
}

# A first run makes the data folder; the window is then remembered off centre, as a player leaves it.
runOnce() {
  DISPLAY=$display "$game" --data-dir "$scratch/data" >"$scratch/run$1.log" 2>&1 &
  pid=$!
  sleep 1.5
  [ "$2" = measure ] && places+=("$(placeOf)")
  kill -TERM "$pid"
  wait "$pid"
}
places=()
runOnce 0 -
python3 - "$scratch/data/settings.db" <<'PY' || { echo "FAILED: the window was not remembered" >&2; exit 1; }
import sqlite3, sys
with sqlite3.connect(sys.argv[1]) as db:
    assert db.execute("SELECT count(*) FROM settings WHERE key = 'windowX'").fetchone()[0] == 1
    db.execute("UPDATE settings SET value = 100 WHERE key IN ('windowX', 'windowY')")
PY
for run in 1 2 3; do
  runOnce "$run" measure
done
echo "window places: ${places[*]}"
if [ "${places[1]}" != "${places[0]}" ] || [ "${places[2]}" != "${places[0]}" ]; then
  echo "FAILED: the window moved between runs: ${places[0]} / ${places[1]} / ${places[2]}" >&2
  exit 1
fi
