zumro_fuzz(fuzz_progress LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/progress_fuzz.cpp
  LIBS zumro_progress
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/progress)
