zumro_bench(bench_race_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/race_bench.cpp
  LIBS zumro_race_rules)
