# The dig scene's look: terrain upload and painting, a busy frame's recording
# and draw calls, the effects with their caps.
#   SDL_VIDEODRIVER=offscreen build/bench/scripts/bench_dig_look
zumro_bench(bench_dig_look
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_look_bench.cpp
  LIBS zumro_dig_look)
