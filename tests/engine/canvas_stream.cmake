# The canvas's recorded vertex stream of a frame that uses every drawing path,
# pinned by a digest: speed work on the canvas must not change one byte.
zumro_test(test_engine_canvas_stream LABEL engine
  SOURCES canvas_stream_test.cpp
  LIBS zumro_engine)
