# The cave game's sound, voice and effects, headless: a recording fake in
# place of the shell's sound manager, the own sound files on a fake backend.
zumro_test(test_classic_cave_sound_fx LABEL classic
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cave_audio_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cave_effects_test.cpp
  LIBS zumro_cave_game)
# The same in the running node and in the real program (needs the offscreen
# video driver).
zumro_test(test_classic_cave_sound_fx_node LABEL classic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cave_sound_fx_node_test.cpp
  LIBS zumro_test_run_game zumro_cave_game)
