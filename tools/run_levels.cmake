# make_run_levels: chooses each run level's seed try and writes
# platformer/levels_data.inc. Run by hand after a change to the generator,
# the simulation or the bot.
find_package(Threads REQUIRED)
add_executable(make_run_levels ${CMAKE_CURRENT_LIST_DIR}/make_run_levels.cpp)
zumro_target(make_run_levels)
target_link_libraries(make_run_levels PRIVATE zumro_run_rules Threads::Threads)
