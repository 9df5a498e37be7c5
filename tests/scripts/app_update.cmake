# The shell's start-up with the update checker and the splash.
zumro_test(test_scripts_app_update LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_update_test.cpp
  LIBS zumro_app)
