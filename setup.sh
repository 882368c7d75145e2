#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Gridhold need (only the missing ones).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config python3
          libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libgles-dev libegl-dev libgl1-mesa-dri
          nlohmann-json3-dev libstb-dev zlib1g-dev libvorbis-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-dejavu-core xvfb xauth xdotool imagemagick ccache clang libclang-rt-dev
          emscripten chromium dpkg-dev lld)
# The browser build compiles SDL2 and SDL2_mixer from Debian's source packages (apt-get source).
deb_src=/etc/apt/sources.list.d/gridhold-deb-src.sources
need_sources=0
grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/ || need_sources=1
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ $need_sources -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Source packages come from the same archive as the machine's own binary packages.
archive_uri() {
  { sed -n 's/^URIs: //p' /etc/apt/sources.list.d/*.sources 2>/dev/null
    awk '$1 == "deb" { print $2 }' /etc/apt/sources.list 2>/dev/null; } | head -n 1
}
if [ $need_sources -eq 1 ]; then
  printf '%s\n' 'Types: deb-src' "URIs: $(archive_uri)" 'Suites: bookworm bookworm-updates' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' | $sudo tee "$deb_src" >/dev/null
fi
$sudo apt-get update
[ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
