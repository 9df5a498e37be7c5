# The hero of the 3D shaft. zumro_hero_model builds it in memory (a scene's
# fallback); make_hero_model writes it as story3d/zumro_rig.glb. Run it
# again, and commit its output in the same change, after changing it:
#   cmake --build build --target make_hero_model
#   build/tools/make_hero_model --out=story3d/zumro_rig.glb
add_library(zumro_hero_model STATIC ${CMAKE_CURRENT_LIST_DIR}/make_hero_model.cpp)
zumro_target(zumro_hero_model)
target_link_libraries(zumro_hero_model PUBLIC zumro_engine3d)

add_executable(make_hero_model ${CMAKE_CURRENT_LIST_DIR}/make_hero_model_main.cpp)
zumro_target(make_hero_model)
target_link_libraries(make_hero_model PRIVATE zumro_hero_model)
