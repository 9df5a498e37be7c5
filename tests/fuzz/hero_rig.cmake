zumro_fuzz(fuzz_hero_rig LABEL classic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hero_rig_fuzz.cpp
  LIBS zumro_hero_rig
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/hero_rig)
