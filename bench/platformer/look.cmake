# The run mode's backdrop and a screen of props recorded into the canvas.
zumro_bench(bench_run_look SOURCES ${CMAKE_CURRENT_LIST_DIR}/look_bench.cpp LIBS zumro_run_look)
