# The SDL2 front end: the platform library, the game, and the programs that draw offscreen.
if(NOT MV_BUILD_SDL)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer vorbisfile)

file(GLOB SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/*.cpp)
add_library(platform_sdl STATIC ${SDL_SOURCES})
target_link_libraries(platform_sdl PUBLIC platform_headless engine PkgConfig::SDL2)
target_compile_definitions(platform_sdl PUBLIC MV_HAVE_SDL=1)
# The drawing loops run for every pixel of every frame: optimised whatever the build type.
target_compile_options(platform_sdl PRIVATE -O3)

add_executable(miravela ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(miravela PRIVATE game platform_sdl platform_present)
add_dependencies(miravela game_assets)

# The platform's tests, the content tests (pits as drawn), the drawing and window benchmarks are made
# later in CMakeLists.txt.
function(mv_link_sdl_programs)
  foreach(t test_platform test_content bench_draw_frame bench_present)
    if(TARGET ${t})
      target_link_libraries(${t} PRIVATE platform_sdl)
      add_dependencies(${t} game_assets)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL mv_link_sdl_programs)
