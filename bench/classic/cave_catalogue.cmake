zumro_bench(bench_cave_catalogue
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cave_catalogue_bench.cpp
  LIBS zumro_cave_catalogue)
