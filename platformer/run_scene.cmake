# zumro_run_scene: the run mode's scene. Its rules (modes, stepping, camera,
# stars, panels) and its feedback (sounds, particles, shake) are plain classes
# over the run rules that the tests drive headless; the drawing, the terrain
# chunks and the node (platformer/game) draw and listen through the engine.
add_library(zumro_run_scene STATIC
  ${CMAKE_CURRENT_LIST_DIR}/run_feedback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_flow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chunk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game.cpp)
zumro_target(zumro_run_scene)
target_link_libraries(zumro_run_scene
  PUBLIC zumro_run_rules zumro_run_look zumro_hero_rig zumro_progress zumro_sound zumro_touch_controls
         zumro_plate_button zumro_widgets zumro_assets zumro_engine)
