# The canvas's recorded vertex stream of a frame that uses every drawing path,
# pinned by a digest: speed work on the canvas must not change one byte.
zumro_test(test_engine_canvas_stream LABEL engine
  SOURCES canvas_stream_test.cpp
  LIBS zumro_engine)

# The same frames through the plain-store path that processors without SSE2
# take (phones): the canvas and text compiled once more with
# ZUMRO_CANVAS_SCALAR, into this test alone.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZUMRO_TEXT_LIBS REQUIRED IMPORTED_TARGET freetype2 harfbuzz fribidi fontconfig)
zumro_test(test_engine_canvas_stream_scalar LABEL engine
  SOURCES canvas_stream_test.cpp
          ${PROJECT_SOURCE_DIR}/engine/canvas.cpp
          ${PROJECT_SOURCE_DIR}/engine/font.cpp
          ${PROJECT_SOURCE_DIR}/engine/glyph_atlas.cpp
  LIBS zumro_engine_core PkgConfig::ZUMRO_TEXT_LIBS)
target_compile_definitions(test_engine_canvas_stream_scalar PRIVATE ZUMRO_CANVAS_SCALAR=1)
