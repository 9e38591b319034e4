#!/usr/bin/env bash
# `make install` and `make uninstall`: install-tree.sh install|uninstall BUILD PREFIX [DESTDIR]
# Both work out what an install of BUILD under PREFIX holds from a scratch install of it, so uninstall removes
# exactly that from DESTDIR/PREFIX, whichever install came last. Install records the folders it had to make;
# uninstall removes those once empty (else only the game's own folders). Without DESTDIR both refresh the
# desktop and icon caches; a staged tree leaves that to its package.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 install|uninstall BUILD PREFIX [DESTDIR]" >&2; exit 2; }
action=$1 build=$2 prefix=$3 destdir=${4:-}
case "$prefix" in /*) ;; *) echo "install-tree: PREFIX must be absolute, not '$prefix'" >&2; exit 2 ;; esac
root="$destdir$prefix"
record="$build/install-folders/$(printf '%s' "$root" | sha256sum | cut -c1-16)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch/stage" cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$scratch/stage$prefix" && find . ! -type d | sed 's#^\./##' | sort) >"$scratch/files"
# Deepest first, so a folder comes before the folder that holds it.
(cd "$scratch/stage$prefix" && find . -mindepth 1 -type d | sed 's#^\./##' | sort -r) >"$scratch/folders"

refresh_caches() {
  [ -z "$destdir" ] || return 0
  [ ! -d "$prefix/share/applications" ] || update-desktop-database -q "$prefix/share/applications" 2>/dev/null || true
  [ ! -d "$prefix/share/icons/hicolor" ] || gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" 2>/dev/null || true
}

install_tree() {
  mkdir -p "$(dirname "$record")"
  { while read -r folder; do [ -d "$root/$folder" ] || printf '%s\n' "$folder"; done <"$scratch/folders"
    [ ! -f "$record" ] || cat "$record"; } | sort -ru >"$scratch/made"
  DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix"
  mv "$scratch/made" "$record"
  refresh_caches
}

# Removes a folder once nothing but the caches refresh_caches writes is left in it.
remove_if_empty() {
  local folder=$1 entry
  [ -d "$folder" ] || return 0
  for entry in "$folder"/* "$folder"/.[!.]*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    case "${entry##*/}" in icon-theme.cache | mimeinfo.cache) ;; *) return 0 ;; esac
  done
  rm -f "$folder/icon-theme.cache" "$folder/mimeinfo.cache"
  rmdir "$folder" 2>/dev/null || true
}

uninstall_tree() {
  local removed=0 file folder
  while read -r file; do
    if [ -e "$root/$file" ] || [ -L "$root/$file" ]; then rm -f "$root/$file" && removed=$((removed + 1)); fi
  done <"$scratch/files"
  if [ -f "$record" ]; then cat "$record"; else grep -E '(^|/)blockgrid(/|$)' "$scratch/folders" || true; fi |
    sort -ru | while read -r folder; do remove_if_empty "$root/$folder"; done
  echo "removed $removed files from $root, and the folders their install made once empty"
  rm -f "$record"
  refresh_caches
}

case "$action" in
  install) install_tree ;;
  uninstall) uninstall_tree ;;
  *) echo "install-tree: unknown action '$action'" >&2; exit 2 ;;
esac
