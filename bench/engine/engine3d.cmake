# The 3D layer's CPU side: the draw list of a shaft-sized scene, a skinning
# update mid-fade, loading the hero model.
zumro_bench(bench_engine_3d SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine3d_bench.cpp LIBS zumro_engine3d)
target_compile_definitions(bench_engine_3d PRIVATE ZUMRO_SOURCE_DIR_FOR_BENCH="${PROJECT_SOURCE_DIR}")
