#!/usr/bin/env bash
# The version and release date of CMakeLists.txt must be the ones every place shows: --version, the man page,
# the AppStream release, the desktop entry, the top entries of debian/changelog and CHANGELOG.md.
# usage: version_check.sh VERSION DATE SOURCE_DIR BUILD_DIR BINARY
set -euo pipefail
version=$1 date=$2 source=$3 build=$4 binary=$5
failed=0
expect() {  # what, found, wanted
  if [ "$2" != "$3" ]; then echo "$1 says '$2', CMakeLists.txt '$3'" >&2; failed=1; fi
}

expect "--version" "$("$binary" --version | head -n1)" "blockgrid $version"
th=$(grep -m1 '^\.TH ' "$build/dist/blockgrid.6")
expect "the man page's version" "$(sed -n 's/^\.TH [^"]*"[^"]*" "Blockgrid \([^"]*\)".*/\1/p' <<<"$th")" "$version"
expect "the man page's date" "$(sed -n 's/^\.TH [^"]*"\([^"]*\)".*/\1/p' <<<"$th")" "$date"
release=$(grep -m1 '<release ' "$build/dist/org.blockgrid.Blockgrid.metainfo.xml")
expect "the metainfo's release" "$(sed -n 's/.*version="\([^"]*\)".*/\1/p' <<<"$release")" "$version"
expect "the metainfo's release date" "$(sed -n 's/.*date="\([^"]*\)".*/\1/p' <<<"$release")" "$date"
expect "the desktop entry" "$(sed -n 's/^X-Blockgrid-Version=//p' "$build/dist/org.blockgrid.Blockgrid.desktop")" "$version"

# debian/changelog: "blockgrid (VERSION[-REVISION]) ..." and its trailer line's date.
top=$(head -n1 "$source/debian/changelog")
debian_version=$(sed -n 's/^blockgrid (\([^)]*\)).*/\1/p' <<<"$top")
debian_version=${debian_version#*:}
expect "debian/changelog's top entry" "${debian_version%-*}" "$version"
trailer=$(grep -m1 '^ -- ' "$source/debian/changelog" | sed 's/.*>  //')
expect "debian/changelog's top entry date" "$(date -u -d "$trailer" +%F 2>/dev/null || echo "$trailer")" "$date"

# CHANGELOG.md: the first "## VERSION (DATE)" heading.
heading=$(grep -m1 '^## ' "$source/CHANGELOG.md")
expect "CHANGELOG.md's top entry" "$heading" "## $version ($date)"

[ "$failed" -eq 0 ] && echo "version $version of $date everywhere"
exit "$failed"
