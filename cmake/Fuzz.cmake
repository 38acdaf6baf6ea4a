# libFuzzer targets (clang only): configure a separate build with
#   -DCMAKE_CXX_COMPILER=clang++ -DMV_FUZZ=ON
# and build `fuzz_settings`. scripts/test runs it for a few seconds.
option(MV_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(MV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MV_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_executable(fuzz_settings tests/fuzz/settings_fuzz.cpp src/engine/settings.cpp)
  target_include_directories(fuzz_settings PRIVATE src)
  target_compile_options(fuzz_settings PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(fuzz_settings PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
