# The dig scene's frame on the CPU (update and recording, mean and p99) and
# its draw calls.
#   build/bench/scripts/bench_dig_scene
zumro_bench(bench_dig_scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_scene_bench.cpp LIBS zumro_dig_scene)
