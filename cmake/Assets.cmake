# Build-time assets: pictures rasterised from SVG sources, sounds written by the synthesiser.
# cmake/Sprites.cmake appends to MV_SPRITE_OUTPUTS, cmake/Sounds.cmake to MV_SOUND_OUTPUTS.
set(MV_SPRITE_OUTPUTS "")
set(MV_SOUND_OUTPUTS "")
include(cmake/Sprites.cmake OPTIONAL)
include(cmake/Sounds.cmake OPTIONAL)
add_custom_target(game_assets ALL DEPENDS ${MV_SPRITE_OUTPUTS} ${MV_SOUND_OUTPUTS})
