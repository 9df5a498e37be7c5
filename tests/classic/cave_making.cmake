zumro_test(test_classic_cave_making LABEL classic
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/cave_gen_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/solver_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/alloc_count.cpp
  LIBS zumro_cave_making)
