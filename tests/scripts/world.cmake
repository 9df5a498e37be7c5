zumro_test(test_dig_world LABEL scripts
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/world_test.cpp
  LIBS zumro_dig_world)
