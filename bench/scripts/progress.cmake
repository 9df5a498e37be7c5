zumro_bench(bench_progress
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/progress_bench.cpp
  LIBS zumro_progress)
