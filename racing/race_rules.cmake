# zumro_race_rules: the race mode's rules core (track, car physics, autopilot,
# recipes, level table, garage data). Plain C++, no SDL or GL.
add_library(zumro_race_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/track.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levels_recipes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/levels_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cars.cpp)
zumro_target(zumro_race_rules)
target_link_libraries(zumro_race_rules PUBLIC zumro_engine_core)
