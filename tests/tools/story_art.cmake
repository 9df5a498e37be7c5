# The story art tool run again into a temporary folder: it must paint the
# pictures that are committed.
zumro_test(test_tools_story_art LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/story_art_test.cpp
  LIBS zumro_engine)
add_dependencies(test_tools_story_art make_story_art)
target_compile_definitions(test_tools_story_art PRIVATE
  ZUMRO_ART_TOOL="$<TARGET_FILE:make_story_art>" ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
