# The race scene's flow and drawing, headless (no window, no GPU).
zumro_test(test_race_scene LABEL racing
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/race_flow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/race_view_test.cpp
  LIBS zumro_race_game)
