zumro_bench(bench_classic_cave_modes
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cave_modes_bench.cpp
  LIBS zumro_cave_modes)
