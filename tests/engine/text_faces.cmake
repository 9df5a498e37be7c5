# Text in the face the game draws with (the interface font of scripts/assets
# and its symbol fallback): which face every glyph comes from, cut words, and
# a heads-up line compared with its golden (tests/engine/golden/hud_text.png).
zumro_test(test_engine_text_faces LABEL engine
  SOURCES text_faces_test.cpp
  LIBS zumro_assets)
target_compile_definitions(test_engine_text_faces PRIVATE
  ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}"
  ZUMRO_TEST_BUILD_DIR="${PROJECT_BINARY_DIR}")
