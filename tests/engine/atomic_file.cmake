zumro_test(test_engine_atomic_file LABEL engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/atomic_file_test.cpp
  LIBS zumro_engine_core)
