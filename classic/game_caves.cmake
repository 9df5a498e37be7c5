# zumro_game_caves: the one folder set the running game builds its cave list
# from (it asks the engine where the data and resource folders are).
add_library(zumro_game_caves STATIC ${CMAKE_CURRENT_LIST_DIR}/scripts/game_caves.cpp)
zumro_target(zumro_game_caves)
target_link_libraries(zumro_game_caves PUBLIC zumro_cave_catalogue zumro_engine)
