# The shell started in-process headless: start to the first menu frame, and
# the menu's frame on the CPU (update and recording, mean and p99).
#   build/bench/scripts/bench_shell
zumro_bench(bench_shell SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_bench.cpp LIBS zumro_app)
