zumro_test(test_dig_rocks LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/rocks_test.cpp
  LIBS zumro_dig_bodies)
zumro_test(test_dig_pabo LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pabo_test.cpp
  LIBS zumro_dig_bodies zumro_progress)
zumro_test(test_dig_creatures LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/creatures_test.cpp
  LIBS zumro_dig_bodies)
# Counts heap allocations, so it is a binary of its own.
zumro_test(test_dig_alloc LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dig_alloc_test.cpp ${PROJECT_SOURCE_DIR}/tests/alloc_count.cpp
  LIBS zumro_dig_bodies)
