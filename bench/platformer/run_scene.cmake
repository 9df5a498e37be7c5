zumro_bench(bench_run_scene
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_scene_bench.cpp
  LIBS zumro_run_scene)
