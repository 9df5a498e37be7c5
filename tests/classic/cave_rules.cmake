zumro_test(test_classic_cave_rules LABEL classic
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/sim_setup_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sim_tick_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sim_score_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sim_active_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sim_modern_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/replay_test.cpp
  LIBS zumro_cave_rules)
