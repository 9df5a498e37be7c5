# The hero puppet's pose and drawing, and the cave hero's frame.
zumro_bench(bench_classic_hero
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/hero_bench.cpp
  LIBS zumro_cave_hero)
target_compile_definitions(bench_classic_hero PRIVATE ZUMRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
