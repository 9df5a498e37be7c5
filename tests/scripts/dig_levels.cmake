zumro_test(test_dig_run LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_test.cpp
  LIBS zumro_dig_levels)
