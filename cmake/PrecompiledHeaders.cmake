# Precompiled headers. A game source file is about 97 000 lines once preprocessed, of which some
# 95 000 are the standard library and nlohmann/json (a test adds GoogleTest's 4 000), so parsing
# them was nearly half of the whole build's compile time. Each kind of target parses them once.
# nlohmann/json is precompiled for the bakers only, where most sources use it: in a precompiled
# header it still makes every source instantiate its parser (its _json literal), about 0.6 s a
# source, while most game and test sources never touch JSON (docs/performance.md).
#
# With g++ one precompiled header per kind of target is shared by every target of that kind: a
# small target of its own (gridhold_pch_KIND) builds it with that kind's optimisation flags, and
# the others reuse it. g++ only needs the flags that change what the headers say (-O, -g, -std,
# NDEBUG, GoogleTest's macros) to match, which the kinds ensure; -Winvalid-pch (added by CMake)
# warns if they ever do not. clang (the sanitizer and browser builds) is stricter about a header
# built with other flags or macros, so there each target of more than one source builds its own.
set(GRIDHOLD_PRECOMPILED_HEADERS
    <algorithm> <array> <charconv> <chrono> <cmath> <coroutine> <cstddef> <cstdint> <cstdio>
    <cstdlib> <cstring> <deque> <exception> <filesystem> <fstream> <functional> <iterator> <limits>
    <map> <memory> <numbers> <optional> <ostream> <random> <set> <span> <sstream> <stdexcept>
    <string> <string_view> <unordered_map> <unordered_set> <utility> <vector>)

# Kinds: game (the build's own flags), tool (optimised asset bakers) and test (unoptimised tests,
# with GoogleTest). OPTIONS are the compile options the kind adds to the build's own.
function(gridhold_precompile_headers kind)
  cmake_parse_arguments(PARSE_ARGV 1 pch "" "" "TARGETS;OPTIONS")
  set(headers ${GRIDHOLD_PRECOMPILED_HEADERS})
  set(libraries)
  if(kind STREQUAL "test")
    list(APPEND headers <gtest/gtest.h>)
    list(APPEND libraries GTest::gtest)
  elseif(kind STREQUAL "tool")
    list(APPEND headers <nlohmann/json.hpp>)
    list(APPEND libraries nlohmann_json::nlohmann_json)
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    foreach(target ${pch_TARGETS})
      # A target of one source file would parse the headers twice instead of once.
      get_target_property(sources ${target} SOURCES)
      list(LENGTH sources count)
      if(count GREATER 1)
        target_precompile_headers(${target} PRIVATE ${headers})
      endif()
    endforeach()
    return()
  endif()
  set(owner gridhold_pch_${kind})
  if(NOT TARGET ${owner})
    set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the precompiled header the ${kind} targets share.\n")
    add_library(${owner} OBJECT ${source})
    target_compile_options(${owner} PRIVATE ${pch_OPTIONS})
    target_link_libraries(${owner} PRIVATE ${libraries})
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  foreach(target ${pch_TARGETS})
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endforeach()
endfunction()
