# A frame of 10,000 primitives and 100 labels through the canvas (CPU side).
zumro_bench(bench_engine_canvas SOURCES canvas_bench.cpp LIBS zumro_engine)
