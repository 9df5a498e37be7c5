# A frame of the title card (CPU side) and its draw calls.
#   build/bench/scripts/bench_splash
zumro_bench(bench_splash SOURCES ${CMAKE_CURRENT_LIST_DIR}/splash_bench.cpp
  LIBS zumro_splash zumro_assets)
