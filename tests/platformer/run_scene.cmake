# The run scene: its rules, feedback, drawing and terrain chunks headless
# (pictures are made-up texture refs from an injected loader); the node in a
# real tree under the offscreen video driver; the real program's shots.
zumro_test(run_scene_test
  LABEL platformer
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/run_flow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/run_feedback_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/run_draw_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chunk_test.cpp
  LIBS zumro_run_scene)
target_compile_definitions(run_scene_test PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
zumro_test(run_scene_node_test
  LABEL platformer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_game_node_test.cpp
  LIBS zumro_run_scene)
target_compile_definitions(run_scene_node_test PRIVATE
  ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}"
  ZUMRO_BUILD_DIR_FOR_TESTS="${PROJECT_BINARY_DIR}")
zumro_test(run_scene_run_test
  LABEL platformer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_game_run_test.cpp
  LIBS zumro_test_run_game)
target_compile_definitions(run_scene_run_test PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
