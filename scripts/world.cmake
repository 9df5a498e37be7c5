# The dig adventure's cell world: a rules core without SDL or GL.
add_library(zumro_dig_world STATIC ${CMAKE_CURRENT_SOURCE_DIR}/world.cpp)
zumro_target(zumro_dig_world)
target_link_libraries(zumro_dig_world PUBLIC zumro_engine_core)
