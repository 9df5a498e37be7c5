# The touch overlay headless (layouts, pointers, stick, arrange mode, the
# recorded drawing), and its pictures rendered offscreen.
zumro_test(test_scripts_touch_controls LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/touch_controls_test.cpp
  LIBS zumro_touch_controls)
