zumro_fuzz(fuzz_cave_fit LABEL classic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cave_fit_fuzz.cpp
  LIBS zumro_cave_modes
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/cave_fit)
