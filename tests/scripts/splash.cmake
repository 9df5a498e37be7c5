# The title card: its flow and sparks by frame times, the node keeping every
# press from the menu beneath, its sounds and its recorded drawing.
zumro_test(test_scripts_splash LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/splash_test.cpp
  LIBS zumro_splash zumro_sound zumro_assets)
zumro_test(test_scripts_splash_render LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/splash_render_test.cpp
  LIBS zumro_splash zumro_assets)
target_compile_definitions(test_scripts_splash_render PRIVATE
  ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}"
  ZUMRO_BUILD_DIR_FOR_TESTS="${PROJECT_BINARY_DIR}")
zumro_test(test_scripts_splash_run LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/splash_run_test.cpp
  LIBS zumro_test_run_game)
target_compile_definitions(test_scripts_splash_run PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
