# zumro_cave_modes: the fitter, the likeness score, the play-mode rules and
# the background cave builder. A rules core: plain C++, nothing of SDL or GL.
# A library of its own linking the generator and the bot (zumro_cave_making)
# and, through them, the simulator: this fragment is read before theirs.
find_package(Threads REQUIRED)
add_library(zumro_cave_modes STATIC
  ${CMAKE_CURRENT_LIST_DIR}/scripts/cave_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripts/cave_similarity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripts/modes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripts/mode_builder.cpp)
zumro_target(zumro_cave_modes)
target_link_libraries(zumro_cave_modes PUBLIC zumro_cave_making zumro_cave_rules zumro_engine_core Threads::Threads)
