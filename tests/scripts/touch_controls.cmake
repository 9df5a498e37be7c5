# The touch overlay headless (layouts, pointers, stick, arrange mode, the
# recorded drawing), and its pictures rendered offscreen.
zumro_test(test_scripts_touch_controls LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/touch_controls_test.cpp
  LIBS zumro_touch_controls)
zumro_test(test_scripts_touch_controls_render LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/touch_controls_render_test.cpp
  LIBS zumro_touch_controls zumro_assets)
target_compile_definitions(test_scripts_touch_controls_render PRIVATE
  ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
