#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Idempotent and non-interactive;
# it touches the network only when a package is missing. `--fuzz` adds clang for the opt-in fuzz targets.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-tests
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libcairo2-dev libpango1.0-dev libmp3lame-dev libpng-dev libjpeg-dev
  libcurl4-openssl-dev libtinyxml2-dev nlohmann-json3-dev
  python3
  libfontconfig-dev fonts-liberation fonts-dejavu-core fonts-comfortaa fontconfig
)
[ "${1:-}" = "--fuzz" ] && packages+=(clang)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
