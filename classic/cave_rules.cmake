# zumro_cave_rules: the cave rules core (simulator, move strings and their
# replayer). Plain C++: it links nothing of SDL or GL. The bot, the generator
# and the fitter join this library from fragments of their own with
# target_sources(zumro_cave_rules PRIVATE ...).
add_library(zumro_cave_rules STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/scripts/sim.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scripts/replay.cpp)
zumro_target(zumro_cave_rules)
target_link_libraries(zumro_cave_rules PUBLIC zumro_engine_core)
