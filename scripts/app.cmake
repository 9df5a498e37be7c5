# zumro_app: the shell (start-up, developer options, the menu's pages, hosting the
# play modes, render level and fullscreen) and the stand-ins of the modes
# whose scenes are not built yet.
add_library(zumro_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_watchdog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stub_games.cpp)
zumro_target(zumro_app)
target_link_libraries(zumro_app PUBLIC zumro_menu zumro_menu_pages zumro_widgets zumro_sound zumro_progress zumro_assets zumro_run_rules
  zumro_touch_controls zumro_updater zumro_story zumro_game_caves zumro_sound_test)
