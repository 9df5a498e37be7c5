# The dig scene's look drawn for real (offscreen GL): pictures to look at.
zumro_test(test_dig_look_render LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_look_render_test.cpp
  LIBS zumro_dig_look)
target_compile_definitions(test_dig_look_render PRIVATE
  ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")

# The plain side: terrain tools, speed test, effects (no window).
zumro_test(test_dig_look_rules LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_look_rules_test.cpp
  LIBS zumro_dig_look)

zumro_test(test_dig_sound LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_sound_test.cpp
  LIBS zumro_dig_look)

zumro_test(test_dig_draw LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_draw_test.cpp
  LIBS zumro_dig_look)

zumro_test(test_dig_look_seams LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_look_seams_test.cpp
  LIBS zumro_dig_look)
