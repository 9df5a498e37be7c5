# Tests of the platform layer: the command list without GL, and the picture
# test under SDL_VIDEODRIVER=offscreen (Mesa's software GL).
zumro_test(test_engine_canvas LABEL engine
  SOURCES canvas_test.cpp text_test.cpp scene_tree_test.cpp platform_test.cpp
  LIBS zumro_engine)
zumro_test(test_engine_render LABEL engine
  SOURCES render_test.cpp
  LIBS zumro_engine)
target_compile_definitions(test_engine_render PRIVATE
  ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
