#!/usr/bin/env bash
# Builds the Debian package from the files git tracks in this tree (as they are now, committed or not), in a
# copy under OUT, so the package never sees a build folder or a stray file and nothing is written outside OUT:
# OUT/src is the copy, OUT/*.deb the package. Then lintian must find no error and no warning.
# usage: build-deb.sh [OUT]   (default build/deb; DEB_BUILD_OPTIONS=nocheck skips the tests, as usual, and
# BLOCKGRID_SKIP_LINTIAN=1 the lintian run)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/deb}
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
rm -rf "$out"
mkdir -p "$out/src"
# Tracked files only; one deleted in the work tree but not yet in git is left out.
git ls-files -z | tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$out/src"
# At most eight jobs: the machine is shared.
(cd "$out/src" && dpkg-buildpackage -b -us -uc -J8)
changes=$(ls "$out"/*.changes)
echo "build-deb: $(ls "$out"/*.deb)"
[ "${BLOCKGRID_SKIP_LINTIAN:-}" = 1 ] && exit 0
lintian --fail-on error,warning "$changes"
echo "build-deb: lintian found no error and no warning"
