# The 3D mine shaft. zumro_shaft_rules: themes, layout, the descent on the
# capsule collision, the scripted descent and the hero's clip logic (no GL).
# zumro_shaft: the hero node, the scene node and its small host (--shaft=T).
add_library(zumro_shaft_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/shaft_theme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shaft_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shaft_play.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shaft_pilot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hero_anim.cpp)
zumro_target(zumro_shaft_rules)
target_link_libraries(zumro_shaft_rules PUBLIC zumro_engine3d)

add_library(zumro_shaft STATIC
  ${CMAKE_CURRENT_LIST_DIR}/zumro3d.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shaft3d.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shaft_host.cpp)
zumro_target(zumro_shaft)
target_link_libraries(zumro_shaft PUBLIC zumro_shaft_rules zumro_hero_model zumro_widgets zumro_assets)
