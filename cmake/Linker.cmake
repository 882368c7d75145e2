# lld links a test binary in about a fifth of GNU ld's time (1.0 s against 4.9 s for gridhold_tests
# on one core); setup.sh installs it. The browser build keeps Emscripten's own linker.
if(NOT EMSCRIPTEN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld GRIDHOLD_HAS_LLD)
  if(GRIDHOLD_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
