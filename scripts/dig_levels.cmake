# The dig levels and the rules of one descent, over the saved progress.
add_library(zumro_dig_levels STATIC
  ${CMAKE_CURRENT_LIST_DIR}/levels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run.cpp)
zumro_target(zumro_dig_levels)
target_link_libraries(zumro_dig_levels PUBLIC zumro_dig_bodies zumro_progress)
