#!/usr/bin/env bash
# Builds the Debian package of this tree twice, in two folders of different names and depths and under two time
# zones, and the release preset's game beside each, and compares byte for byte what the builds made: the
# unstripped game binaries, the generated asset and icon trees, and every .deb. Prints one line per output and
# exits 1 when any differs.
# usage: check-reproducible.sh [WORK]   (default build/reproducible; the tests are skipped, they ship nothing)
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-build/reproducible}
case "$work" in /*) ;; *) work="$PWD/$work" ;; esac
rm -rf "$work"
mkdir -p "$work"
first=$work/one
second=$work/a-second-folder/one-level-deeper
# One snapshot of the tree for both builds, so an edit made meanwhile cannot tell them apart.
scripts/build-deb.sh --source-tar >"$work/source.tar"
export BLOCKGRID_SOURCE_TAR=$work/source.tar
export DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" DEB_BUILD_PROFILES=nocheck BLOCKGRID_SKIP_LINTIAN=1
zone=UTC
for out in "$first" "$second"; do
  echo "check-reproducible: building in $out (log: $out.log)"
  mkdir -p "$(dirname "$out")"
  TZ=$zone scripts/build-deb.sh "$out" >"$out.log" 2>&1 || { tail -n 30 "$out.log" >&2; exit 1; }
  (cd "$out/src" && cmake --preset release -DBLOCKGRID_BUILD_TESTS=OFF -DBLOCKGRID_BUILD_BENCH=OFF &&
     TZ=$zone cmake --build --preset release -j8 --target blockgrid) >>"$out.log" 2>&1 ||
    { tail -n 30 "$out.log" >&2; exit 1; }
  zone=Pacific/Kiritimati
done

obj=obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)
failed=0
same() {  # what, path under each build
  if [ -d "$first/$2" ] || [ -f "$first/$2" ] && diff -r --no-dereference -q "$first/$2" "$second/$2" >"$work/diff" 2>&1; then
    echo "identical: $1"
  else
    echo "DIFFERENT: $1" && sed 's/^/  /' "$work/diff" | head -n 20
    failed=1
  fi
}
same "game binary (unstripped)" "src/$obj/host/blockgrid"
same "asset tree" "src/$obj/assets"
same "icon tree" "src/$obj/icons"
same "release preset's game binary" "src/build/release/host/blockgrid"
same "release preset's asset tree" "src/build/release/assets"
for package in "$first"/*.deb "$first"/*.ddeb; do
  [ -e "$package" ] || continue
  same "$(basename "$package")" "$(basename "$package")"
done
[ "$failed" -eq 0 ] && echo "check-reproducible: two folders, identical outputs"
exit "$failed"
