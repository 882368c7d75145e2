#!/usr/bin/env bash
# Writes the results of SDL2's configure checks from a configured SDL2 build folder as a CMake
# initial cache: build-sdl.sh hands such a file to CMake, which then skips those checks (under
# Emscripten each one compiles and links a small program: five minutes on two cores).
#   tools/web/record-sdl-checks.sh SDL2_BUILD_FOLDER > tools/web/sdl2-checks-VERSION-emcc-VERSION.cmake
set -euo pipefail
cache=${1:?usage: record-sdl-checks.sh SDL2_BUILD_FOLDER}/CMakeCache.txt
[ -f "$cache" ] || { echo "record-sdl-checks.sh: no $cache" >&2; exit 1; }
echo "# SDL2's configure check results under Emscripten, recorded by tools/web/record-sdl-checks.sh."
sed -n 's/^\(HAVE_[A-Za-z0-9_]*\|LIBC_IS_GLIBC\|STDC_HEADERS\):INTERNAL=\(.*\)$/set(\1 "\2" CACHE INTERNAL "")/p' "$cache"
