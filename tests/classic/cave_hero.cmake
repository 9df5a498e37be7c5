# The cave hero: pose choice, the walk and dig cycles and the three drawings
# headless, and its pictures (with the puppet's model sheet) against goldens.
zumro_test(test_classic_hero_sheet LABEL classic
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/hero_sheet_test.cpp
  LIBS zumro_cave_hero)
target_compile_definitions(test_classic_hero_sheet PRIVATE
  ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
zumro_test(test_classic_cave_hero LABEL classic
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cave_hero_test.cpp
  LIBS zumro_cave_hero)
target_compile_definitions(test_classic_cave_hero PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
zumro_test(test_classic_cave_hero_wiring LABEL classic
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cave_hero_wiring_test.cpp
  LIBS zumro_cave_game)
