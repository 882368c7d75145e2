# Test code is compiled without optimisation: it builds in about half the time, while the game and
# tool code it calls keeps the build's own flags (only the tests' own functions run slower).
# Its sources are also compiled together, a few to a translation unit, and share a precompiled
# header (cmake/PrecompiledHeaders.cmake).
function(gridhold_build_tests_quickly)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE -O0)
  endforeach()
  gridhold_compile_together(${ARGN})
  gridhold_precompile_headers(test TARGETS ${ARGN} OPTIONS -O0)
endfunction()

# A unity build: the target's sources are compiled in batches of eight, each batch one translation
# unit, so that what they share (GoogleTest's and the standard library's templates, the game's
# inline functions) is instantiated and compiled once per batch instead of once per source: the
# unit tests take 124 s of processor time instead of 221 s, the engine and game libraries 174 s
# instead of 241 s. Names local to one source (an anonymous namespace, a static function) must
# then differ from those of the sources batched with it; a source that cannot follow that is left
# out with the source property SKIP_UNITY_BUILD_INCLUSION. g++ takes each batched source for a
# header and would warn about a test fixture in an anonymous namespace (-Wsubobject-linkage),
# which is only right for headers. Rebuilding after editing one source recompiles its batch;
# -DGRIDHOLD_UNITY_BUILD=OFF compiles each source alone.
option(GRIDHOLD_UNITY_BUILD "Compile the sources of the game, the bakers and the tests in batches" ON)
function(gridhold_compile_together)
  if(NOT GRIDHOLD_UNITY_BUILD)
    return()
  endif()
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endforeach()
endfunction()
