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
