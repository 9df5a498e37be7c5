# The 3D layer: builders, clips and the player, glTF reading and writing,
# the capsule mover and the draw list, all without a screen.
zumro_test(test_engine_3d LABEL engine
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/3d/mesh_builder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/3d/animation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/3d/gltf_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/3d/capsule_mover_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/3d/world3d_test.cpp
  LIBS zumro_engine3d)
