# A frame of a story page: the per-frame step and the recorded drawing (CPU
# side), and a page turn, with the draw calls of a real frame.
#   build/bench/scripts/bench_cutscene
zumro_bench(bench_cutscene SOURCES ${CMAKE_CURRENT_LIST_DIR}/cutscene_bench.cpp LIBS zumro_story)
