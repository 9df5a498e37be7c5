# zumro_cave_game: the cave game's scene. The flow (state machine, carry,
# results, progress file, clock, camera and input rules) is plain C++ over
# the cave rules and is what the tests drive; the node (classic/scripts/game)
# draws and listens through the engine.
find_package(nlohmann_json REQUIRED)
set(_cg ${CMAKE_CURRENT_LIST_DIR}/scripts)
add_library(zumro_cave_game STATIC
  ${_cg}/cave_progress.cpp
  ${_cg}/cave_options.cpp
  ${_cg}/cave_input.cpp
  ${_cg}/cave_clock.cpp
  ${_cg}/cave_camera.cpp
  ${_cg}/cave_flow.cpp
  ${_cg}/cave_audio.cpp
  ${_cg}/cave_sound_manager.cpp
  ${_cg}/cave_local_sound.cpp
  ${_cg}/cave_effects.cpp
  ${_cg}/cave_palette.cpp
  ${_cg}/cave_skin.cpp
  ${_cg}/door_art.cpp
  ${_cg}/cave_objects.cpp
  ${_cg}/cave_renderer.cpp
  ${_cg}/cave_menu.cpp
  ${_cg}/cave_menu_view.cpp
  ${_cg}/cave_screen_art.cpp
  ${_cg}/game.cpp)
zumro_target(zumro_cave_game)
target_link_libraries(zumro_cave_game
  PUBLIC zumro_cave_hero zumro_cave_modes zumro_cave_catalogue zumro_game_caves zumro_progress zumro_sound zumro_assets
         zumro_touch_controls zumro_plate_button zumro_widgets zumro_engine
  PRIVATE nlohmann_json::nlohmann_json)
