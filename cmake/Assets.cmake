# Build-time assets: pictures rasterised from SVG sources, sounds written by the synthesiser.
# cmake/Sprites.cmake appends to MV_SPRITE_OUTPUTS, cmake/Sounds.cmake to MV_SOUND_OUTPUTS.
set(MV_SPRITE_OUTPUTS "")
set(MV_SOUND_OUTPUTS "")
include(cmake/Sprites.cmake)
include(cmake/Sounds.cmake)

# The game's icon, painted by tools/art/icon.py, at the sizes desktops ask for:
# ${CMAKE_BINARY_DIR}/assets/icons/miravela-SIZE.png.
set(MV_ICON_OUTPUTS "")
set(MV_ICON_SOURCE ${CMAKE_SOURCE_DIR}/assets/icons/miravela.svg)
find_program(MV_RSVG_CONVERT rsvg-convert)
if(EXISTS ${MV_ICON_SOURCE} AND MV_RSVG_CONVERT)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/assets/icons)
  foreach(_size 16 32 48 64 128 256)
    set(_png ${CMAKE_BINARY_DIR}/assets/icons/miravela-${_size}.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${MV_RSVG_CONVERT} --width=${_size} --height=${_size} --format=png --output=${_png} ${MV_ICON_SOURCE}
      DEPENDS ${MV_ICON_SOURCE}
      COMMENT "Icon ${_size} x ${_size}" VERBATIM)
    list(APPEND MV_ICON_OUTPUTS ${_png})
  endforeach()
endif()
add_custom_target(game_assets ALL DEPENDS ${MV_SPRITE_OUTPUTS} ${MV_SOUND_OUTPUTS} ${MV_ICON_OUTPUTS})

# The build tree's data folder, build/assets, is laid out as an installed one: beside the
# built pictures and sounds it links the source manifests, rooms and overrides, so the
# programs of the build find everything relative to themselves.
file(GLOB MV_DATA_SOURCES ${CMAKE_SOURCE_DIR}/assets/*.json)
list(APPEND MV_DATA_SOURCES ${CMAKE_SOURCE_DIR}/assets/rooms)
if(EXISTS ${CMAKE_SOURCE_DIR}/assets/override)
  list(APPEND MV_DATA_SOURCES ${CMAKE_SOURCE_DIR}/assets/override)
endif()
foreach(src ${MV_DATA_SOURCES})
  get_filename_component(name ${src} NAME)
  file(CREATE_LINK ${src} ${CMAKE_BINARY_DIR}/assets/${name} SYMBOLIC)
endforeach()
