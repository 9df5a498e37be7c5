# The two stretch modes of the window, drawn headless (Mesa's software GL).
zumro_test(test_engine_stretch LABEL engine
  SOURCES stretch_test.cpp
  LIBS zumro_engine)
