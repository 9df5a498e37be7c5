zumro_bench(bench_classic_cave_making
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cave_making_bench.cpp
  LIBS zumro_cave_making)
