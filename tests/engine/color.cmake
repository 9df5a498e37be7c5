zumro_test(test_engine_color LABEL engine
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/color_test.cpp
  LIBS zumro_engine_core)
