zumro_test(test_race_rules LABEL racing
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/track_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sim_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bot_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levels_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cars_test.cpp
  LIBS zumro_race_rules)
