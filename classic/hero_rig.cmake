# zumro_hero_rig: the hero puppet that the cave game, the dig scene and the
# run scene draw (classic/scripts/hero_rig); its pictures and definition live
# in classic/art/hero/parts and are made by tools/make_hero_art.
find_package(nlohmann_json REQUIRED)
add_library(zumro_hero_rig STATIC ${CMAKE_CURRENT_LIST_DIR}/scripts/hero_rig.cpp)
zumro_target(zumro_hero_rig)
target_link_libraries(zumro_hero_rig PUBLIC zumro_assets zumro_engine PRIVATE nlohmann_json::nlohmann_json)

