zumro_test(test_engine_cmdline LABEL engine
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cmdline_test.cpp
  LIBS zumro_engine_core)
