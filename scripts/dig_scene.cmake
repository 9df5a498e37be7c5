# The dig scene: its driver and screens as a plain library (tested headless),
# and the node that draws it.
add_library(zumro_dig_flow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dig_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lesson.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dig_flow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dig_flow_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dig_flow_screens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dig_basic_fx.cpp)
zumro_target(zumro_dig_flow)
target_link_libraries(zumro_dig_flow PUBLIC zumro_dig_levels zumro_widgets)

add_library(zumro_dig_scene STATIC
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dig_service_sound.cpp)
zumro_target(zumro_dig_scene)
target_link_libraries(zumro_dig_scene PUBLIC zumro_dig_flow zumro_dig_look zumro_sound zumro_assets
  zumro_touch_controls)
