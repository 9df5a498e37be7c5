zumro_bench(bench_classic_cave_game
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cave_game_bench.cpp
  LIBS zumro_cave_game)
