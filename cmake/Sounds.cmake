# Sounds: the synthesiser writes build/assets/sounds/ID.wav for every sound of the manifest.
file(GLOB SYNTH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/synth/*.cpp)
add_executable(synth ${SYNTH_SOURCES})
target_link_libraries(synth PRIVATE nlohmann_json::nlohmann_json)
# The synthesiser is run at build time: keep it optimised whatever the build type.
target_compile_options(synth PRIVATE -O2)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds.json)
file(READ ${CMAKE_SOURCE_DIR}/assets/sounds.json MV_SOUNDS_JSON)
string(JSON MV_SOUND_COUNT LENGTH ${MV_SOUNDS_JSON} sounds)
set(MV_SOUND_DIR ${CMAKE_BINARY_DIR}/assets/sounds)
file(MAKE_DIRECTORY ${MV_SOUND_DIR})
if(MV_SOUND_COUNT GREATER 0)
  math(EXPR MV_SOUND_LAST "${MV_SOUND_COUNT} - 1")
  foreach(i RANGE ${MV_SOUND_LAST})
    string(JSON id MEMBER ${MV_SOUNDS_JSON} sounds ${i})
    set(out ${MV_SOUND_DIR}/${id}.wav)
    add_custom_command(OUTPUT ${out}
      COMMAND synth ${CMAKE_SOURCE_DIR}/assets/sounds.json ${id} ${out}
      DEPENDS synth ${CMAKE_SOURCE_DIR}/assets/sounds.json
      COMMENT "Synthesising ${id}" VERBATIM)
    list(APPEND MV_SOUND_OUTPUTS ${out})
  endforeach()
endif()
