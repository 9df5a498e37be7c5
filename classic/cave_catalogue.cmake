# zumro_cave_catalogue: the cave catalogue (world table and cave list,
# lessons, own cave tables, chapters and missions, the originals file and
# the older generator). Plain C++: it links nothing of SDL or GL.
set(_cat ${CMAKE_CURRENT_LIST_DIR}/scripts)
add_library(zumro_cave_catalogue STATIC
  ${_cat}/worlds.cpp
  ${_cat}/levels.cpp
  ${_cat}/originals.cpp
  ${_cat}/own_caves.cpp
  ${_cat}/own_data_w0.cpp
  ${_cat}/own_data_w1.cpp
  ${_cat}/own_data_w2.cpp
  ${_cat}/own_data_w3.cpp
  ${_cat}/own_data_w4.cpp
  ${_cat}/story.cpp
  ${_cat}/tutorials.cpp)
zumro_target(zumro_cave_catalogue)
# The records it writes are the cave rules' CaveDef (zumro_cave_rules is
# defined by a fragment of its own in this folder).
target_link_libraries(zumro_cave_catalogue PUBLIC zumro_cave_rules zumro_engine_core)
