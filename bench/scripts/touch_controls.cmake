# A frame of the touch overlay: layout, finger events, the per-frame step and
# the recorded drawing (CPU side), with its draw calls.
#   build/bench/scripts/bench_touch_controls
zumro_bench(bench_touch_controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/touch_controls_bench.cpp
  LIBS zumro_touch_controls zumro_assets)
