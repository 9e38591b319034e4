#!/usr/bin/env bash
# Installs the build into a scratch prefix with DESTDIR, checks every file lands in its standard place, then runs
# the installed game from another folder, moves the whole prefix and runs it again: it must find its own assets.
set -euo pipefail
# usage: installed_game_test.sh BUILD [BINDIR DATADIR DATAROOTDIR]   (the build's GNUInstallDirs, relative)
build=$1 bindir=${2:-bin} datadir=${3:-share} dataroot=${4:-share}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR="$scratch/stage" cmake --install "$build" --prefix /opt/blockgrid >/dev/null
prefix="$scratch/stage/opt/blockgrid"
data="$prefix/$datadir/blockgrid"
for file in "$bindir/blockgrid" "$datadir/blockgrid/english/strings.plist" \
            "$dataroot/applications/org.blockgrid.Blockgrid.desktop" \
            "$dataroot/metainfo/org.blockgrid.Blockgrid.metainfo.xml" "$dataroot/man/man6/blockgrid.6" \
            "$dataroot/doc/blockgrid/LICENSE" "$dataroot/icons/hicolor/16x16/apps/org.blockgrid.Blockgrid.png" \
            "$dataroot/icons/hicolor/512x512/apps/org.blockgrid.Blockgrid.png"; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
[ ! -e "$data/.assetgen-files" ] || { echo "the generator's manifest was installed" >&2; exit 1; }
[ -s "$data/fonts/OFL.txt" ] || { echo "the bitmap fonts' licence is not beside them" >&2; exit 1; }
if [ -L "$data/fonts/jianti.ttf" ]; then  # a link to the system font, never a copy of it
  [ -f "$data/fonts/jianti.ttf" ] || { echo "fonts/jianti.ttf dangles" >&2; exit 1; }
elif [ -e "$data/fonts/jianti.ttf" ]; then
  echo "fonts/jianti.ttf is a copy of a system font" >&2; exit 1
fi
if grep -qF "$build" "$prefix/$bindir/blockgrid"; then echo "the build folder's path is in the binary" >&2; exit 1; fi

run() {  # the installed game, from a folder of its own, with a fresh data folder; prints where it read its assets
  local game=$1 shot=$scratch/shot.png
  rm -f "$shot"
  (cd "$scratch" && env -u BLOCKGRID_ASSETS BLOCKGRID_DATA_DIR="$scratch/data" SDL_AUDIODRIVER=dummy \
     "$game" --screenshot "$shot" --after 0.3 2>&1) | sed -n "s/.*assets in '\([^']*\)'.*/\1/p"
  [ -s "$shot" ] || { echo "no screenshot from $game" >&2; exit 1; }
}
assets=$(run "$prefix/$bindir/blockgrid")
[ "$assets" = "$data" ] || { echo "installed game read '$assets'" >&2; exit 1; }

mv "$scratch/stage/opt/blockgrid" "$scratch/moved"
assets=$(run "$scratch/moved/$bindir/blockgrid")
[ "$assets" = "$scratch/moved/$datadir/blockgrid" ] || { echo "moved game read '$assets'" >&2; exit 1; }
echo "installed, moved and ran"
