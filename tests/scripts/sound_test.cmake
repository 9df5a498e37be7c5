# The sound, music and voice test pages on the headless menu, their captions
# and voice texts, and the audio self-test's report.
zumro_test(test_scripts_sound_test LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_test_test.cpp
  LIBS zumro_sound_test)
add_dependencies(test_scripts_sound_test zumro_test_scripts_fonts)

# The real program: the self-test's report, and the test pages drawn.
zumro_test(test_scripts_sound_test_run LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_test_run_test.cpp
  LIBS zumro_test_run_game zumro_app)
target_compile_definitions(test_scripts_sound_test_run PRIVATE
  ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}"
  ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
add_dependencies(test_scripts_sound_test_run zumro_test_scripts_fonts)
