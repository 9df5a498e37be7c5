zumro_fuzz(fuzz_gltf LABEL engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gltf_fuzz.cpp
  LIBS zumro_engine3d
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/gltf)
