# Test code is compiled without optimisation: it builds in about half the time, while the game and
# tool code it calls keeps the build's own flags (only the tests' own functions run slower).
function(gridhold_build_tests_quickly)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE -O0)
  endforeach()
endfunction()
