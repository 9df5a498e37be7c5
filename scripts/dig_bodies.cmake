# The dig adventure's bodies on the cell world: loose bodies and blasts, the
# digger, creatures. A rules core without SDL or GL.
add_library(zumro_dig_bodies STATIC
  ${CMAKE_CURRENT_LIST_DIR}/boulder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pabo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/creatures.cpp)
zumro_target(zumro_dig_bodies)
target_link_libraries(zumro_dig_bodies PUBLIC zumro_dig_world)
