# zumro_voice_text: the words of every voice line and who says them
# (scripts/voice_text), shown as captions.
add_library(zumro_voice_text STATIC ${CMAKE_CURRENT_LIST_DIR}/voice_text.cpp)
zumro_target(zumro_voice_text)
target_link_libraries(zumro_voice_text PUBLIC zumro_cave_catalogue zumro_dig_levels zumro_story)

# zumro_sound_test: the menu's sound, music and voice test pages and the
# audio self-test's report.
add_library(zumro_sound_test STATIC
  ${CMAKE_CURRENT_LIST_DIR}/sound_test_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_selftest.cpp)
zumro_target(zumro_sound_test)
target_link_libraries(zumro_sound_test PUBLIC zumro_menu zumro_sound zumro_voice_text)
