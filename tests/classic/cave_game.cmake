# The cave game's flow, progress file, clock, camera and input, headless.
zumro_test(test_classic_cave_game LABEL classic
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cave_flow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cave_progress_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cave_frame_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cave_replay_loop_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cave_options_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cave_menu_test.cpp
  LIBS zumro_cave_game)
# The node in a real tree and main loop (needs the offscreen video driver).
zumro_test(test_classic_cave_game_node LABEL classic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cave_game_node_test.cpp
  LIBS zumro_cave_game)
# The real program: the shell starts the cave game from its options.
zumro_test(test_classic_cave_game_run LABEL classic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cave_game_run_test.cpp
  LIBS zumro_test_run_game zumro_cave_game)
