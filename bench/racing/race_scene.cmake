zumro_bench(bench_race_scene
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/race_scene_bench.cpp
  LIBS zumro_race_game)
