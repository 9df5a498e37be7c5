# make_race_levels: picks the race seeds offline and writes racing/levels_data.inc.
#   cmake --build build --target make_race_levels
#   build/tools/make_race_levels --out=racing/levels_data.inc
add_executable(make_race_levels ${CMAKE_CURRENT_LIST_DIR}/make_race_levels.cpp)
zumro_target(make_race_levels)
find_package(Threads REQUIRED)
target_link_libraries(make_race_levels PRIVATE zumro_race_rules Threads::Threads)
