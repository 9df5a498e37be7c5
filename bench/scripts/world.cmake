# A plain program, not a test: prints one line per case.
#   build/bench/scripts/bench_dig_world
add_executable(bench_dig_world ${CMAKE_CURRENT_SOURCE_DIR}/world_bench.cpp)
zumro_target(bench_dig_world)
target_link_libraries(bench_dig_world PRIVATE zumro_dig_world)
