# The cave renderer, its door art, objects and enemies, through the recorded
# command list (no GL).
zumro_test(test_classic_cave_renderer LABEL classic
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cave_renderer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cave_objects_test.cpp
  LIBS zumro_cave_game)
