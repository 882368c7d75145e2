# libFuzzer targets under AddressSanitizer + UndefinedBehaviorSanitizer when GRIDHOLD_FUZZ is on
# (the fuzz preset; clang only). Every library gets the coverage hooks, each target its own main.
option(GRIDHOLD_FUZZ "Build the fuzz targets in fuzz/ with clang's libFuzzer" OFF)
if(GRIDHOLD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (the fuzz preset sets it): ${CMAKE_CXX_COMPILER_ID}")
  endif()
  # clang 14 cannot emit the function-type checks together with coverage hooks in coroutine
  # frames ("cannot represent a difference across sections"); every other check stays.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
