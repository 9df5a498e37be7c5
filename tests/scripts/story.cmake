# The story journey headless: its sequence, the cutscene player and the
# driver, with fakes (sound backend, picture loader, shell).
zumro_test(test_scripts_story LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/story_mode_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/cutscene_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/story_driver_test.cpp
  LIBS zumro_story zumro_game_caves)
target_compile_definitions(test_scripts_story PRIVATE ZUMRO_TEST_BUILD_DIR="${PROJECT_BINARY_DIR}")

# The journey inside the shell, with the real cutscene and fake mode nodes.
zumro_test(test_scripts_story_shell LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/story_shell_test.cpp
  LIBS zumro_app)

# The real program showing story pages headless.
zumro_test(test_scripts_story_run LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/story_run_test.cpp
  LIBS zumro_test_run_game)
target_compile_definitions(test_scripts_story_run PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
