zumro_test(test_classic_game_caves LABEL classic
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_caves_test.cpp
  LIBS zumro_game_caves)
