#!/usr/bin/env bash
# `make uninstall` with DESTDIR touches only that staged tree: two staged installs, one of them into a tree that
# already held a folder of its own; uninstalling one leaves the other whole, removes every file and every folder
# its install made, and keeps the folder that was there before.
set -euo pipefail
source=$1 build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$source/scripts/install-tree.sh
count() { find "$1" ! -type d | wc -l; }

mkdir -p "$scratch/live/usr/share/applications"
echo "[Desktop Entry]" >"$scratch/live/usr/share/applications/other.desktop"
"$tree" install "$build" /usr "$scratch/stage" >/dev/null
"$tree" install "$build" /usr "$scratch/live" >/dev/null
live_files=$(count "$scratch/live")
[ "$live_files" -gt 100 ] || { echo "the install wrote only $live_files files" >&2; exit 1; }

"$tree" uninstall "$build" /usr "$scratch/stage" >/dev/null
left=$(find "$scratch/stage" -mindepth 2)
[ -z "$left" ] || { echo "uninstall left in the staged tree:" >&2; echo "$left" >&2; exit 1; }
[ "$(count "$scratch/live")" -eq "$live_files" ] || { echo "uninstalling one tree touched the other" >&2; exit 1; }

"$tree" uninstall "$build" /usr "$scratch/live" >/dev/null
left=$(cd "$scratch/live" && find . -mindepth 1 | sort | tr '\n' ' ')
expected="./usr ./usr/share ./usr/share/applications ./usr/share/applications/other.desktop "
[ "$left" = "$expected" ] || { echo "uninstall left '$left', not '$expected'" >&2; exit 1; }
echo "each uninstall removed its own tree and nothing else"
