#!/usr/bin/env bash
# Installs the build into a scratch prefix with DESTDIR, checks every file lands in its standard place, then runs
# the installed game from another folder, moves the whole prefix and runs it again: it must find its own assets.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR="$scratch/stage" cmake --install "$build" --prefix /opt/blockgrid >/dev/null
prefix="$scratch/stage/opt/blockgrid"
for file in bin/blockgrid share/blockgrid/english/strings.plist share/applications/org.blockgrid.Blockgrid.desktop \
            share/metainfo/org.blockgrid.Blockgrid.metainfo.xml share/man/man6/blockgrid.6 \
            share/doc/blockgrid/LICENSE share/icons/hicolor/16x16/apps/org.blockgrid.Blockgrid.png \
            share/icons/hicolor/512x512/apps/org.blockgrid.Blockgrid.png; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
[ ! -e "$prefix/share/blockgrid/.assetgen-files" ] || { echo "the generator's manifest was installed" >&2; exit 1; }
[ -s "$prefix/share/blockgrid/fonts/OFL.txt" ] || { echo "the bitmap fonts' licence is not beside them" >&2; exit 1; }
if [ -L "$prefix/share/blockgrid/fonts/jianti.ttf" ]; then  # a link to the system font, never a copy of it
  [ -f "$prefix/share/blockgrid/fonts/jianti.ttf" ] || { echo "fonts/jianti.ttf dangles" >&2; exit 1; }
elif [ -e "$prefix/share/blockgrid/fonts/jianti.ttf" ]; then
  echo "fonts/jianti.ttf is a copy of a system font" >&2; exit 1
fi
if grep -qF "$build" "$prefix/bin/blockgrid"; then echo "the build folder's path is in the binary" >&2; exit 1; fi

run() {  # the installed game, from a folder of its own, with a fresh data folder; prints where it read its assets
  local game=$1 shot=$scratch/shot.png
  rm -f "$shot"
  (cd "$scratch" && env -u BLOCKGRID_ASSETS BLOCKGRID_DATA_DIR="$scratch/data" SDL_AUDIODRIVER=dummy \
     "$game" --screenshot "$shot" --after 0.3 2>&1) | sed -n "s/.*assets in '\([^']*\)'.*/\1/p"
  [ -s "$shot" ] || { echo "no screenshot from $game" >&2; exit 1; }
}
assets=$(run "$prefix/bin/blockgrid")
[ "$assets" = "$prefix/share/blockgrid" ] || { echo "installed game read '$assets'" >&2; exit 1; }

mv "$scratch/stage/opt/blockgrid" "$scratch/moved"
assets=$(run "$scratch/moved/bin/blockgrid")
[ "$assets" = "$scratch/moved/share/blockgrid" ] || { echo "moved game read '$assets'" >&2; exit 1; }
echo "installed, moved and ran"
