# libFuzzer targets when GRIDHOLD_FUZZ is on (the sanitizer tree of the asan preset; clang only).
# The game's libraries get the coverage hooks; the asset bakers do not, so that baking stays fast.
option(GRIDHOLD_FUZZ "Build the fuzz targets in fuzz/ with clang's libFuzzer" OFF)
if(GRIDHOLD_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz targets need clang (the asan preset sets it): ${CMAKE_CXX_COMPILER_ID}")
endif()
# clang 14 cannot emit the function-type checks together with coverage hooks in coroutine
# frames ("cannot represent a difference across sections"); every other check stays.
set(GRIDHOLD_FUZZ_COMPILE_OPTIONS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

# Instruments libraries; whatever links them links the sanitizer runtimes too.
function(gridhold_instrument_for_fuzzing)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE ${GRIDHOLD_FUZZ_COMPILE_OPTIONS})
    target_link_options(${target} INTERFACE -fsanitize=address,undefined)
  endforeach()
endfunction()
