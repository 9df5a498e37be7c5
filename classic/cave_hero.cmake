# zumro_cave_hero: the cave game's hero drawing (puppet, pose pictures or the
# drawn miner) and the puppet's driving from the cave simulator.
add_library(zumro_cave_hero STATIC ${CMAKE_CURRENT_LIST_DIR}/scripts/cave_hero.cpp)
zumro_target(zumro_cave_hero)
target_link_libraries(zumro_cave_hero PUBLIC zumro_hero_rig zumro_cave_rules)
