# make_own_caves: makes the hundred own caves with the generator and the
# fitter and writes classic/scripts/own_data_w0..w4. Run it again, and commit
# its output in the same change, whenever the simulator, the bot, the
# generator, the fitter or the random generator changes (the stored
# solutions replay only on the rules that recorded them):
#   cmake --build build --target make_own_caves
#   build/tools/make_own_caves --out=classic/scripts
add_executable(make_own_caves ${CMAKE_CURRENT_LIST_DIR}/make_own_caves.cpp)
zumro_target(make_own_caves)
target_link_libraries(make_own_caves PRIVATE zumro_cave_modes zumro_engine_core)
