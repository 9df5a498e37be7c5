zumro_bench(bench_classic_cave_rules
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sim_bench.cpp
  LIBS zumro_cave_rules)
