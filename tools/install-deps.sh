#!/usr/bin/env bash
# The one list of Debian packages that building, running and testing need.
# Installs only what is missing, so a second run costs a dpkg query.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the reference 2D batcher the canvas benchmark compares with (benchmarks only)
  libimgui-dev
  # rules cores and services
  nlohmann-json3-dev libtbb-dev libcurl4-openssl-dev ca-certificates
  # the HTTPS tests' own TLS server
  libssl-dev
  # window, GL, input
  libsdl2-dev libepoxy-dev libgl1-mesa-dev libgl1-mesa-dri libegl-mesa0 libglm-dev
  # text
  libfreetype-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev
  fonts-noto-core fonts-dejavu-core
  # pictures and sound
  libstb-dev libvorbis-dev libogg-dev
  # 3D model loading
  libtinygltf-dev
  # headless screenshots
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
