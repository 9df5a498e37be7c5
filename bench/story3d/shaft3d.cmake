# The 3D shaft's CPU side: the hero's step, building the scene, a frame.
zumro_bench(bench_story3d_shaft SOURCES ${CMAKE_CURRENT_LIST_DIR}/shaft_bench.cpp LIBS zumro_shaft)
