# zumro_race_game: the race mode's scene. The flow (attempts, stepping,
# events, panels, payments) is plain C++ over the race rules and is what the
# tests drive; the view draws it on the canvas and the node (racing/game)
# listens and hosts the widgets through the engine.
add_library(zumro_race_game STATIC
  ${CMAKE_CURRENT_LIST_DIR}/race_flow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/race_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game.cpp)
zumro_target(zumro_race_game)
target_link_libraries(zumro_race_game
  PUBLIC zumro_race_rules zumro_run_look zumro_run_envs zumro_progress zumro_sound zumro_assets
         zumro_touch_controls zumro_plate_button zumro_widgets zumro_engine)
