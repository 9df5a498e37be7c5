zumro_test(run_rules_test
  LABEL platformer
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/names_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sim_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bot_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levels_data_test.cpp
  LIBS zumro_run_rules)
