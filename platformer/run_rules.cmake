# The run mode's rules core: names, level table, simulation, generator, bot.
# Plain C++; links nothing of SDL or GL.
add_library(zumro_run_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levels_data.cpp)
zumro_target(zumro_run_rules)
target_link_libraries(zumro_run_rules PUBLIC zumro_engine_core)
