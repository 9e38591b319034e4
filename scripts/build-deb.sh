#!/usr/bin/env bash
# Builds the Debian package from the files git tracks in this tree (as they are now, committed or not), in a
# copy under OUT, so the package never sees a build folder or a stray file and nothing is written outside OUT:
# OUT/src is the copy, OUT/*.deb the package. Then lintian must find no error and no warning.
# usage: build-deb.sh [OUT]   (default build/deb; DEB_BUILD_OPTIONS=nocheck skips the tests, as usual,
# BLOCKGRID_SKIP_LINTIAN=1 the lintian run, and BLOCKGRID_SOURCE_TAR=FILE builds that tar of the tree instead)
set -euo pipefail
cd "$(dirname "$0")/.."
# --source-tar writes the tree as packaged to standard output: the tracked files as they are now (one deleted
# in the work tree but not yet in git is left out).
if [ "${1:-}" = "--source-tar" ]; then
  git ls-files -z | tar --null -T - --ignore-failed-read -cf - 2>/dev/null
  exit 0
fi
out=${1:-build/deb}
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
rm -rf "$out"
mkdir -p "$out/src"
if [ -n "${BLOCKGRID_SOURCE_TAR:-}" ]; then
  tar -xf "$BLOCKGRID_SOURCE_TAR" -C "$out/src"
else
  scripts/build-deb.sh --source-tar | tar -xf - -C "$out/src"
fi
# At most eight jobs: the machine is shared.
(cd "$out/src" && dpkg-buildpackage -b -us -uc -J8)
changes=$(ls "$out"/*.changes)
echo "build-deb: $(ls "$out"/*.deb)"
[ "${BLOCKGRID_SKIP_LINTIAN:-}" = 1 ] && exit 0
lintian --fail-on error,warning "$changes"
echo "build-deb: lintian found no error and no warning"
