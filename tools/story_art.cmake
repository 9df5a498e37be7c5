# make_story_art: paints the story pictures, the chapter cards and the title
# background on our canvas, headless, and writes them into the source tree
# (art/story, classic/art). Run by hand after changing a picture:
#   SDL_VIDEODRIVER=offscreen build/tools/make_story_art
add_executable(make_story_art
  ${CMAKE_CURRENT_LIST_DIR}/make_story_art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/story_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/story_figures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/story_pictures.cpp)
zumro_target(make_story_art)
target_link_libraries(make_story_art PRIVATE zumro_engine)
target_compile_definitions(make_story_art PRIVATE ZUMRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
