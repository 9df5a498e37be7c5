# The dig scene's look, in two parts. zumro_dig_look_rules: the plain side
# (terrain tools, the speed test, the effects), without SDL or GL.
add_library(zumro_dig_look_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dig_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terrain_tools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/speed_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dig_fx.cpp)
zumro_target(zumro_dig_look_rules)
target_link_libraries(zumro_dig_look_rules PUBLIC zumro_dig_levels)

# zumro_dig_look: the terrain picture, the camera, the sound direction and the
# drawing over the engine.
add_library(zumro_dig_look STATIC
  ${CMAKE_CURRENT_LIST_DIR}/terrain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dig_camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dig_sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dig_draw.cpp)
zumro_target(zumro_dig_look)
target_link_libraries(zumro_dig_look PUBLIC zumro_dig_look_rules zumro_engine zumro_sound zumro_assets
  zumro_hero_rig)

# The look at the dig scene driver's seams.
target_sources(zumro_dig_look PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dig_look_seams.cpp)
target_link_libraries(zumro_dig_look PUBLIC zumro_dig_flow)
