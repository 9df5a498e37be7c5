# The caves drawn by the real program, headless, against golden pictures;
# a stored solution played to the exit by a developer run.
zumro_test(test_classic_cave_render_run LABEL classic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cave_render_run_test.cpp
  LIBS zumro_test_run_game zumro_cave_game)
target_compile_definitions(test_classic_cave_render_run PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
