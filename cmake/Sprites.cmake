# Pictures: every entry of assets/sprites.json is rasterised from assets/sprites/ID.svg into
# ${CMAKE_BINARY_DIR}/assets/sprites/ID.png at its exact strip size (frame width x frames by
# frame height), and again at twice that size into ${CMAKE_BINARY_DIR}/assets/sprites2x/ID.png
# for windows drawn at more than the interface's own size. A file assets/override/ID.png
# replaces the built picture at every size.
find_program(MV_RSVG_CONVERT rsvg-convert)
set(MV_SPRITE_MANIFEST ${CMAKE_SOURCE_DIR}/assets/sprites.json)
set(MV_SPRITE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/sprites)
set(MV_SPRITE_OVERRIDE_DIR ${CMAKE_SOURCE_DIR}/assets/override)
set(MV_SPRITE_OUTPUT_DIR ${CMAKE_BINARY_DIR}/assets/sprites)
set(MV_SPRITE_2X_OUTPUT_DIR ${CMAKE_BINARY_DIR}/assets/sprites2x)
file(MAKE_DIRECTORY ${MV_SPRITE_OUTPUT_DIR} ${MV_SPRITE_2X_OUTPUT_DIR})

# Re-run the configuration when the manifest changes or an override comes or goes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MV_SPRITE_MANIFEST})
file(GLOB MV_SPRITE_OVERRIDES CONFIGURE_DEPENDS ${MV_SPRITE_OVERRIDE_DIR}/*.png)

file(READ ${MV_SPRITE_MANIFEST} _mv_manifest)
string(JSON _mv_sprites GET "${_mv_manifest}" sprites)
string(JSON _mv_count LENGTH "${_mv_sprites}")

if(_mv_count GREATER 0)
  math(EXPR _mv_last "${_mv_count} - 1")
  foreach(_i RANGE ${_mv_last})
    string(JSON _id MEMBER "${_mv_sprites}" ${_i})
    set(_png ${MV_SPRITE_OUTPUT_DIR}/${_id}.png)
    set(_override ${MV_SPRITE_OVERRIDE_DIR}/${_id}.png)
    set(_svg ${MV_SPRITE_SOURCE_DIR}/${_id}.svg)
    if(EXISTS ${_override})
      add_custom_command(OUTPUT ${_png}
        COMMAND ${CMAKE_COMMAND} -E copy ${_override} ${_png}
        DEPENDS ${_override}
        COMMENT "Picture ${_id} (override)" VERBATIM)
    elseif(EXISTS ${_svg} AND MV_RSVG_CONVERT)
      string(JSON _w GET "${_mv_sprites}" ${_id} size 0)
      string(JSON _h GET "${_mv_sprites}" ${_id} size 1)
      string(JSON _frames ERROR_VARIABLE _no_frames GET "${_mv_sprites}" ${_id} frames)
      if(_no_frames)
        set(_frames 1)
      endif()
      math(EXPR _strip "${_w} * ${_frames}")
      add_custom_command(OUTPUT ${_png}
        COMMAND ${MV_RSVG_CONVERT} --width=${_strip} --height=${_h} --format=png
                --output=${_png} ${_svg}
        DEPENDS ${_svg}
        COMMENT "Picture ${_id}" VERBATIM)
      set(_png2x ${MV_SPRITE_2X_OUTPUT_DIR}/${_id}.png)
      math(EXPR _strip2x "${_strip} * 2")
      math(EXPR _h2x "${_h} * 2")
      add_custom_command(OUTPUT ${_png2x}
        COMMAND ${MV_RSVG_CONVERT} --width=${_strip2x} --height=${_h2x} --format=png
                --output=${_png2x} ${_svg}
        DEPENDS ${_svg}
        COMMENT "Picture ${_id} at 2x" VERBATIM)
      list(APPEND MV_SPRITE_OUTPUTS ${_png2x})
    else()
      message(WARNING "Picture ${_id} has no source (${_svg}) and no override")
      continue()
    endif()
    list(APPEND MV_SPRITE_OUTPUTS ${_png})
  endforeach()
endif()

# The painters' modules: no import circle, and every family the table names has a painter.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME Painters.ModulesImportNoCircleAndRegisterEveryFamily
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/art/painter_modules.py)
endif()
