zumro_fuzz(fuzz_move_string LABEL classic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/move_string_fuzz.cpp
  LIBS zumro_cave_rules
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/move_string)
