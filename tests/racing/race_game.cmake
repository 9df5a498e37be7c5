# The race scene's flow and drawing, headless (no window, no GPU).
zumro_test(test_race_scene LABEL racing
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/race_flow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/race_view_test.cpp
  LIBS zumro_race_game)
# The node in a real scene tree (pictures need the offscreen video driver).
zumro_test(test_race_scene_node LABEL racing
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/race_game_node_test.cpp
  LIBS zumro_race_game)
target_compile_definitions(test_race_scene_node PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")

# The node draws with the game's own fonts: the tests find them beside their
# executables, as the game does beside its own.
add_custom_target(zumro_test_racing_fonts ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_BINARY_DIR}/fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts)
add_dependencies(zumro_test_racing_fonts zumro_fonts)
add_dependencies(test_race_scene_node zumro_test_racing_fonts)

# The real program: the shell starts the race scene from its options.
zumro_test(test_race_scene_run LABEL racing
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/race_game_run_test.cpp
  LIBS zumro_test_run_game zumro_engine)
target_compile_definitions(test_race_scene_run PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
