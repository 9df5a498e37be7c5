zumro_bench(bench_classic_cave_renderer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cave_renderer_bench.cpp
  LIBS zumro_cave_game)
