#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need, on Debian 12 or Ubuntu 22.04 and
# later. Idempotent and non-interactive; it touches the network only when a package is missing.
# `--fuzz` adds clang for the opt-in fuzz targets; `--deb` adds what `make deb` needs to build and check the
# Debian package (debhelper, lintian and their tools: large, and needed by nothing else).
set -euo pipefail

packages=(
  build-essential make cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libcairo2-dev libpango1.0-dev libmp3lame-dev libpng-dev libjpeg-dev
  libcurl4-openssl-dev libtinyxml2-dev nlohmann-json3-dev
  python3
  python3-dev python3-numpy python3-pybind11 pybind11-dev
  libfontconfig-dev fonts-liberation fonts-dejavu-core fonts-comfortaa fontconfig
  desktop-file-utils appstream
  pngquant
  xvfb openbox x11-utils
)
for flag in "$@"; do
  case "$flag" in
    --fuzz) packages+=(clang) ;;
    --deb) packages+=(debhelper dpkg-dev fakeroot lintian) ;;
    *) echo "install-deps: unknown flag '$flag' (known: --fuzz, --deb)" >&2; exit 2 ;;
  esac
done

fail() {
  echo "install-deps: $*" >&2
  exit 1
}

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  fail "this system has no apt (dpkg-query and apt-get were not found). Install the equivalents of these" \
       "Debian packages with your own package manager, then build with 'cmake --preset dev':" \
       "${packages[*]}"
fi

# Only the benchmarks use SDL's own test programs; an archive without the package still builds everything.
apt-cache show libsdl2-tests >/dev/null 2>&1 && packages+=(libsdl2-tests)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# sudo drops exported variables, so the setting goes on the command line it runs.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null ||
    fail "missing packages: ${missing[*]}. Installing them needs root, and sudo is not installed:" \
         "run this script as root (su -c $0), or install those packages yourself."
  sudo -n true 2>/dev/null || [ -t 0 ] ||
    fail "missing packages: ${missing[*]}. Installing them needs sudo, which wants a password and there is" \
         "no terminal to ask on: run this script from a terminal, or install those packages yourself."
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
