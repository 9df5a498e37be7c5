zumro_bench(bench_classic_cave_effects
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cave_effects_bench.cpp
  LIBS zumro_cave_game)
