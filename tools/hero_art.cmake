# make_hero_art: draws the hero puppet's part pictures and pose pictures and
# writes its definition into classic/art/hero (committed). Run by hand after
# changing the drawing; a test regenerates it and compares.
add_executable(make_hero_art ${CMAKE_CURRENT_LIST_DIR}/make_hero_art.cpp)
zumro_target(make_hero_art)
target_link_libraries(make_hero_art PRIVATE zumro_hero_rig)
target_compile_definitions(make_hero_art PRIVATE ZUMRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
