zumro_fuzz(fuzz_originals LABEL classic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/originals_fuzz.cpp
  LIBS zumro_cave_catalogue
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/originals)
