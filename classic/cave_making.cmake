# zumro_cave_making: the cave generator and the bot that solves caves. A rules
# core like the simulator it drives: plain C++, nothing of SDL or GL. A
# library of its own because this fragment is read before the simulator's.
add_library(zumro_cave_making STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/scripts/cave_gen.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scripts/solver.cpp)
zumro_target(zumro_cave_making)
target_link_libraries(zumro_cave_making PUBLIC zumro_cave_rules zumro_engine_core)
