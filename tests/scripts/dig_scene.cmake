zumro_test(test_dig_flow LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_flow_test.cpp
  LIBS zumro_dig_flow)
zumro_test(test_dig_lesson LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_lesson_test.cpp
  LIBS zumro_dig_flow)
zumro_test(test_dig_ui_layer LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_ui_layer_test.cpp
  LIBS zumro_dig_flow zumro_assets)
