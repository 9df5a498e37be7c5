# The environment table (plain data, no SDL or GL), shared by the run and race
# modes, and the run mode's look on the engine's canvas and textures.
add_library(zumro_run_envs STATIC ${CMAKE_CURRENT_LIST_DIR}/envs_data.cpp)
zumro_target(zumro_run_envs)
target_link_libraries(zumro_run_envs PUBLIC zumro_engine_core)

add_library(zumro_run_look STATIC ${CMAKE_CURRENT_LIST_DIR}/look.cpp)
zumro_target(zumro_run_look)
target_link_libraries(zumro_run_look PUBLIC zumro_run_envs zumro_assets zumro_engine)
