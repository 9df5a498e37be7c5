zumro_test(test_scripts_audio LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_test.cpp
  LIBS zumro_sound zumro_test_ogg zumro_dig_world)
