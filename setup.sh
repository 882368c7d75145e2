#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Gridhold need (only the missing ones).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config python3
          libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libgles-dev libegl-dev libgl1-mesa-dri
          nlohmann-json3-dev libstb-dev libvorbis-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-dejavu-core xvfb xauth xdotool imagemagick ccache clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
