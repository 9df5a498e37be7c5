# The cave game's flow, progress file, clock, camera and input, headless.
zumro_test(test_classic_cave_game LABEL classic
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cave_flow_test.cpp
  LIBS zumro_cave_game)
