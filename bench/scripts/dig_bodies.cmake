# The dig level's bodies, digger and creatures on the last level's world.
#   build/bench/scripts/bench_dig_bodies
zumro_bench(bench_dig_bodies
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_bodies_bench.cpp
  LIBS zumro_dig_levels)
