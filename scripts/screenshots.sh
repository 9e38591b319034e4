#!/usr/bin/env bash
# Writes the README's screenshots from the real game: one run of the binary per picture, headless, on a fresh data
# folder and a fixed seed. Add a line to `shots` for each new picture; screens deeper than --screenshot reaches
# can be driven there through --automation once its commands cover them.
set -euo pipefail
game=${1:?usage: screenshots.sh BLOCKGRID_BINARY OUT_DIR}
out=${2:?usage: screenshots.sh BLOCKGRID_BINARY OUT_DIR}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# name | seconds after start | further options
shots=(
  "loading|0.15|"
  "home|2|"
)

for shot in "${shots[@]}"; do
  IFS='|' read -r name seconds options <<<"$shot"
  # shellcheck disable=SC2086  # the options are words on purpose
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BLOCKGRID_DATA_DIR="$scratch/$name" \
    "$game" --window 360x640 --seed 1 --lang en --screenshot "$out/$name.png" --after "$seconds" $options \
    >"$scratch/$name.log" 2>&1 || { cat "$scratch/$name.log" >&2; exit 1; }
  echo "screenshots: $out/$name.png"
done
