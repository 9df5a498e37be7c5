# zumro_story: the story journey's sequence (story_mode), its driver
# (story_driver) and the cutscene player (cutscene, with its rules in
# cutscene_flow). The shell runs it; the sequence and the flows are plain
# classes tested with fakes.
add_library(zumro_story STATIC
  ${CMAKE_CURRENT_LIST_DIR}/story_mode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/story_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cutscene_flow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cutscene.cpp)
zumro_target(zumro_story)
target_link_libraries(zumro_story PUBLIC zumro_widgets zumro_sound zumro_assets zumro_progress
  zumro_cave_catalogue)
