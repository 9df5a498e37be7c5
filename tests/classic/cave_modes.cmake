zumro_test(test_classic_cave_modes LABEL classic
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cave_check_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cave_similarity_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/modes_test.cpp
  LIBS zumro_cave_modes)
# The threaded builder apart, so a ThreadSanitizer build can run it alone.
zumro_test(test_classic_mode_builder LABEL classic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mode_builder_test.cpp
  LIBS zumro_cave_modes)
