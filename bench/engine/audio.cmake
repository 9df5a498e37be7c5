# The mixer's cost for a busy scene; its takes are encoded at start, with the
# tests' Ogg fixture helper.
if(TARGET zumro_test_ogg)
  zumro_bench(bench_engine_mixer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/mixer_bench.cpp
    LIBS zumro_audio zumro_test_ogg)
endif()
