zumro_test(test_classic_cave_catalogue LABEL classic
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/worlds_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/originals_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/levels_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/story_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tutorials_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/lessons_replay_test.cpp
  LIBS zumro_cave_catalogue)
