zumro_bench(run_rules_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_rules_bench.cpp
  LIBS zumro_run_rules)
