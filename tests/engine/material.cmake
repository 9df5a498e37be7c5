# Programmable materials drawn offscreen: samplers named late or never set.
zumro_test(test_engine_material LABEL engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/material_test.cpp
  LIBS zumro_engine)
