# The browser build (Emscripten): SDL2 and SDL2_mixer built once from Debian's source packages into
# a prefix under the build folder, the header-only libraries from the host, and the pictures and
# sounds that the release build baked (the bakers are host programs).
set(GRIDHOLD_WEB_SDL_PREFIX ${CMAKE_BINARY_DIR}/sdl/prefix)
if(NOT EXISTS ${GRIDHOLD_WEB_SDL_PREFIX}/lib/libSDL2_mixer.a)
  message(STATUS "Building SDL2 and SDL2_mixer for the web into ${GRIDHOLD_WEB_SDL_PREFIX} (once)")
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/web/build-sdl.sh ${GRIDHOLD_WEB_SDL_PREFIX} ${CMAKE_BINARY_DIR}/sdl/src
                  RESULT_VARIABLE sdl_result)
  if(NOT sdl_result EQUAL 0)
    message(FATAL_ERROR "tools/web/build-sdl.sh failed; setup.sh adds the deb-src lines it needs")
  endif()
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${GRIDHOLD_WEB_SDL_PREFIX})
find_package(SDL2 CONFIG REQUIRED PATHS ${GRIDHOLD_WEB_SDL_PREFIX} NO_DEFAULT_PATH)
find_package(SDL2_mixer CONFIG REQUIRED PATHS ${GRIDHOLD_WEB_SDL_PREFIX} NO_DEFAULT_PATH)
foreach(library SDL2 SDL2_mixer)
  if(NOT TARGET ${library}::${library})
    add_library(${library}::${library} ALIAS ${library}::${library}-static)
  endif()
endforeach()

# nlohmann-json and stb are header-only: their folders alone are linked in, never the host's /usr/include.
set(GRIDHOLD_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${GRIDHOLD_WEB_INCLUDE})
foreach(folder nlohmann stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing (setup.sh installs it)")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${GRIDHOLD_WEB_INCLUDE}/${folder} SYMBOLIC)
endforeach()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${GRIDHOLD_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${GRIDHOLD_WEB_INCLUDE})

# Emscripten's libc++ still keeps coroutines under std::experimental, and a timed sequence that
# resumes the one awaiting it is a tail call (WebAssembly tail calls: Chrome 112, Firefox 121, Safari 18.2).
if(NOT EXISTS ${EMSCRIPTEN_SYSROOT}/include/c++/v1/coroutine)
  include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)
  add_compile_options(-Wno-deprecated-experimental-coroutine)
endif()
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

if(NOT EXISTS ${GRIDHOLD_ASSET_DIR}/fonts/GameFont.ttf)
  message(FATAL_ERROR "No baked assets in ${GRIDHOLD_ASSET_DIR}: build the release preset first")
endif()
# The home-screen icons, painted by the release build's tools/webicons.
set(GRIDHOLD_WEB_ICONS icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png favicon.ico)
if(NOT EXISTS ${GRIDHOLD_WEB_ICON_DIR}/icon-512.png)
  message(FATAL_ERROR "No app icons in ${GRIDHOLD_WEB_ICON_DIR}: build the release preset first")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Emscripten's JS optimiser needs Debian's node-acorn, which a node from outside Debian's own
# package does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Links the page: WebGL 2 for the GLES 3 renderer, the IndexedDB file system, the assets preloaded
# into /assets (relinked when one changes), our page around the canvas. Then the page's app files
# (manifest, icons) go beside it, and the service worker is written for exactly these files.
# Called on the game binary. MINIFY_HTML=0: Debian's emcc 3.1.6 calls its HTML minifier with a
# malformed command line.
function(gridhold_web_page target)
  # The JS helpers SDL2's browser code calls (a file, so that no shell expands their "$" names).
  file(WRITE ${CMAKE_BINARY_DIR}/sdl-library-functions.json [=[["$autoResumeAudioContext", "$dynCall"]]=])
  set(web ${CMAKE_SOURCE_DIR}/src/engine/platform/sdl/web)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${GRIDHOLD_ASSET_DIR}/*)
  list(TRANSFORM GRIDHOLD_WEB_ICONS PREPEND ${GRIDHOLD_WEB_ICON_DIR}/ OUTPUT_VARIABLE icons)
  set(page_sources ${web}/pre.js ${web}/shell.html ${web}/gridhold.webmanifest ${web}/service-worker.js
                   ${CMAKE_SOURCE_DIR}/tools/web/write-service-worker.py ${icons})
  set_target_properties(${target} PROPERTIES SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                        LINK_DEPENDS "${page_sources};${assets}")
  target_link_options(${target} PRIVATE
    -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-library-functions.json
    -lidbfs.js --pre-js ${web}/pre.js --shell-file ${web}/shell.html
    --preload-file ${GRIDHOLD_ASSET_DIR}@/assets)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${icons} ${web}/gridhold.webmanifest ${CMAKE_BINARY_DIR}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/web/write-service-worker.py
            ${web}/service-worker.js ${CMAKE_BINARY_DIR}
            gridhold.html gridhold.js gridhold.wasm gridhold.data gridhold.webmanifest ${GRIDHOLD_WEB_ICONS}
    VERBATIM)
endfunction()
