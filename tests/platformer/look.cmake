# The environment table and the run mode's look: the command list without a
# GPU (pictures are made-up texture refs from an injected loader), and the
# look sheet rendered headless against its golden picture.
zumro_test(run_look_test
  LABEL platformer
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/envs_data_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/look_test.cpp
  LIBS zumro_run_look)
zumro_test(run_look_sheet_test
  LABEL platformer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/look_sheet_test.cpp
  LIBS zumro_run_look)
target_compile_definitions(run_look_sheet_test PRIVATE
  ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
