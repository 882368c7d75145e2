# What every asset baker's CMake file shares, so that each bakes inside the game's build and on its
# own: the language settings and tests when it is built alone, the asset folder it writes into,
# and optimisation that stays on in debug and sanitizer builds (bakes process millions of samples).
if(PROJECT_IS_TOP_LEVEL)
  set(CMAKE_CXX_STANDARD 20)
  set(CMAKE_CXX_STANDARD_REQUIRED ON)
  include(CTest)
endif()

find_package(nlohmann_json CONFIG REQUIRED)

if(NOT DEFINED GRIDHOLD_ASSET_DIR)
  set(GRIDHOLD_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
endif()

function(gridhold_optimise_tool)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE -O2)
  endforeach()
  # Inside the game's build the bakers are compiled in batches and share a precompiled header
  # (cmake/TestBuildSpeed.cmake, cmake/PrecompiledHeaders.cmake).
  if(COMMAND gridhold_precompile_headers)
    gridhold_compile_together(${ARGN})
    gridhold_precompile_headers(tool TARGETS ${ARGN} OPTIONS -O2)
  endif()
endfunction()
