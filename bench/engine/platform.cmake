# A frame of 10,000 primitives and 100 labels through the canvas (CPU side),
# beside the same frame through Dear ImGui's draw list. ImGui is linked into
# this benchmark only, never into the game.
zumro_bench(bench_engine_canvas SOURCES canvas_bench.cpp LIBS zumro_engine)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZUMRO_IMGUI REQUIRED IMPORTED_TARGET imgui)
target_link_libraries(bench_engine_canvas PRIVATE PkgConfig::ZUMRO_IMGUI)
