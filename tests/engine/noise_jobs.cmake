zumro_test(test_engine_noise_jobs LABEL engine
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/noise_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/jobs_test.cpp
  LIBS zumro_engine_core)
