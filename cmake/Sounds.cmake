# Sounds: the synthesiser writes build/assets/sounds/ID.wav for every effect of the manifest and
# ID.ogg for every music track, one command per sound so that they build in parallel.
# The sound checker: figures of the built sounds (soundcheck MANIFEST SOUND_DIR), and the
# measurements the sound tests share.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
add_library(sound_analysis STATIC ${CMAKE_SOURCE_DIR}/tools/soundcheck/analysis.cpp)
target_include_directories(sound_analysis PUBLIC ${CMAKE_SOURCE_DIR}/tools/soundcheck)
target_link_libraries(sound_analysis PUBLIC PkgConfig::VORBIS)
target_compile_options(sound_analysis PRIVATE -O2)
file(GLOB SYNTH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/synth/*.cpp)
list(FILTER SYNTH_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(synth_lib STATIC ${SYNTH_SOURCES})
target_include_directories(synth_lib PUBLIC ${CMAKE_SOURCE_DIR}/tools/synth)
target_link_libraries(synth_lib PUBLIC nlohmann_json::nlohmann_json sound_analysis)
# The synthesiser is run at build time: keep it optimised whatever the build type.
target_compile_options(synth_lib PRIVATE -O2)
add_executable(synth ${CMAKE_SOURCE_DIR}/tools/synth/main.cpp)
target_link_libraries(synth PRIVATE synth_lib)

add_executable(soundcheck ${CMAKE_SOURCE_DIR}/tools/soundcheck/main.cpp)
target_link_libraries(soundcheck PRIVATE synth_lib sound_analysis)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds.json)
file(READ ${CMAKE_SOURCE_DIR}/assets/sounds.json MV_SOUNDS_JSON)
string(JSON MV_SOUND_COUNT LENGTH ${MV_SOUNDS_JSON} sounds)
set(MV_SOUND_DIR ${CMAKE_BINARY_DIR}/assets/sounds)
file(MAKE_DIRECTORY ${MV_SOUND_DIR})
if(MV_SOUND_COUNT GREATER 0)
  math(EXPR MV_SOUND_LAST "${MV_SOUND_COUNT} - 1")
  foreach(i RANGE ${MV_SOUND_LAST})
    string(JSON id MEMBER ${MV_SOUNDS_JSON} sounds ${i})
    string(JSON type GET ${MV_SOUNDS_JSON} sounds ${id} type)
    if(type STREQUAL "music")
      set(out ${MV_SOUND_DIR}/${id}.ogg)
    else()
      set(out ${MV_SOUND_DIR}/${id}.wav)
    endif()
    add_custom_command(OUTPUT ${out}
      COMMAND synth ${CMAKE_SOURCE_DIR}/assets/sounds.json ${id} ${out}
      DEPENDS synth ${CMAKE_SOURCE_DIR}/assets/sounds.json
      COMMENT "Synthesising ${id}" VERBATIM)
    list(APPEND MV_SOUND_OUTPUTS ${out})
  endforeach()
endif()

# The sound tests read the built sounds back.
function(mv_link_sound_tests)
  foreach(t test_platform test_sound)
    if(TARGET ${t})
      target_link_libraries(${t} PRIVATE sound_analysis)
      if(t STREQUAL "test_sound")
        target_link_libraries(${t} PRIVATE synth_lib)  # the tracks' forms
      endif()
      add_dependencies(${t} game_assets)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL mv_link_sound_tests)
