# The widgets: behaviour without a screen, and the gallery picture rendered
# headless and compared with its golden (tests/engine/golden/widget_gallery.png).
zumro_test(test_engine_widgets LABEL engine
  SOURCES widgets_test.cpp
  LIBS zumro_widgets)
zumro_test(test_engine_widgets_render LABEL engine
  SOURCES widgets_render_test.cpp
  LIBS zumro_widgets)
target_compile_definitions(test_engine_widgets_render PRIVATE
  ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
