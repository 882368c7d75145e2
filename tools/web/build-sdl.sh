#!/usr/bin/env bash
# Builds SDL2 and SDL2_mixer for the browser from Debian's source packages into PREFIX, with
# Emscripten. Emscripten's own SDL2 port downloads at build time; Debian's sources need nothing
# from anywhere else. Runs once: a PREFIX that already holds both libraries is left as it is.
#   tools/web/build-sdl.sh PREFIX [WORK_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(realpath -m "${1:?usage: build-sdl.sh PREFIX [WORK_FOLDER]}")
work=$(realpath -m "${2:-$prefix/../sdl-src}")
jobs=${GRIDHOLD_WEB_JOBS:-4}

if [ -f "$prefix/lib/libSDL2.a" ] && [ -f "$prefix/lib/libSDL2_mixer.a" ]; then exit 0; fi
command -v emcmake >/dev/null || { echo "build-sdl.sh: emcmake is missing (setup.sh installs emscripten)" >&2; exit 1; }

mkdir -p "$work"
cd "$work"
# apt-get source needs the deb-src lines that setup.sh adds; dpkg-source applies Debian's patches.
source_folder() { find . -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -n 1; }
for package in libsdl2 libsdl2-mixer; do
  if [ -z "$(source_folder "$package")" ]; then
    apt-get source --download-only "$package"
    dpkg-source --no-check -x "$(ls "${package}"_*.dsc | sort | tail -n 1)" >/dev/null
  fi
done
sdl_src=$(source_folder libsdl2)
mixer_src=$(source_folder libsdl2-mixer)

rm -rf build-sdl2 build-mixer  # a build cut short leaves a configuration that cannot be resumed
# SDL2's configure checks, recorded once for these versions of SDL2 and Emscripten, spare CMake from
# compiling and linking a test program for each (five minutes on two cores). Other versions run them.
emcc_version=$(emcc --version | sed -n '1s/^.*) \([0-9][0-9.]*\).*$/\1/p')
checks=$here/sdl2-checks-${sdl_src#./libsdl2-}-emcc-$emcc_version.cmake
seed=()
[ -f "$checks" ] && seed=(-C "$checks")
emcmake cmake "${seed[@]}" -S "$sdl_src" -B build-sdl2 -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF >/dev/null
[ -f "$checks" ] || echo "build-sdl.sh: no recorded checks for these versions; to record them:" \
  "tools/web/record-sdl-checks.sh $work/build-sdl2 > $checks"
cmake --build build-sdl2 -j "$jobs" >/dev/null
cmake --install build-sdl2 >/dev/null

# Only the codecs the game's sounds need: WAV (built in) and Ogg Vorbis through the bundled stb_vorbis.
emcmake cmake -S "$mixer_src" -B build-mixer -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF >/dev/null
cmake --build build-mixer -j "$jobs" >/dev/null
cmake --install build-mixer >/dev/null
echo "SDL2 and SDL2_mixer for the web are in $prefix"
