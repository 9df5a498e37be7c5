set(_catalogue_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/worlds_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/originals_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/levels_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/story_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tutorials_test.cpp)
# The lessons are proven with the replayer once the cave rules have it.
if(EXISTS ${PROJECT_SOURCE_DIR}/classic/scripts/replay.h)
  list(APPEND _catalogue_tests ${CMAKE_CURRENT_SOURCE_DIR}/lessons_replay_test.cpp)
endif()
zumro_test(test_classic_cave_catalogue LABEL classic
  SOURCES ${_catalogue_tests}
  LIBS zumro_cave_catalogue)
