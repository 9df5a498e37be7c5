# The shaft's rules without a screen: the hero's clips, the layout, the
# descent and the scripted descent.
zumro_test(test_story3d_rules LABEL story3d
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/hero_anim_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shaft_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shaft_play_test.cpp
  LIBS zumro_shaft_rules)

# The scene and the hero node in a scene tree, without a screen.
zumro_test(test_story3d_scene LABEL story3d
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shaft3d_test.cpp
  LIBS zumro_shaft)

# The real program's --shaft=T pictures against goldens, and the host.
zumro_test(test_story3d_shots LABEL story3d
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shaft_shot_test.cpp
  LIBS zumro_shaft zumro_test_run_game)
target_compile_definitions(test_story3d_shots PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
