# The update check: answers, files, states and texts over a fake transport,
# and one check end to end against the local TLS server of the engine tests.
zumro_test(test_scripts_updater LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/updater_test.cpp
  LIBS zumro_updater zumro_test_tls)
