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

# The 3D pictures under SDL_VIDEODRIVER=offscreen, against committed goldens.
zumro_test(test_engine_3d_render LABEL engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/3d/render3d_test.cpp
  LIBS zumro_engine3d)
target_compile_definitions(test_engine_3d_render PRIVATE
  ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")

# The committed hero model and the textures: what the shaft needs, and that
# the tools still write exactly the committed bytes.
zumro_test(test_engine_3d_assets LABEL engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/3d/hero_model_test.cpp
  LIBS zumro_hero_model)
target_compile_definitions(test_engine_3d_assets PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
if(TARGET make_shaft_textures)
  add_test(NAME engine_shaft_textures_regenerate
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:make_shaft_textures>
      -DCOMMITTED=${PROJECT_SOURCE_DIR}/story3d/tex
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/shaft_textures_regenerate
      -P ${CMAKE_CURRENT_LIST_DIR}/3d/scripts/shaft_textures_regenerate.cmake)
  set_tests_properties(engine_shaft_textures_regenerate PROPERTIES LABELS "slow;engine" TIMEOUT 300)
endif()
