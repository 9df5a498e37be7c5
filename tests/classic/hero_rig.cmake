# The hero puppet: posing maths, loading, drawing on the command list; and
# the committed art against what its tool draws today.
find_package(nlohmann_json REQUIRED)
zumro_test(test_classic_hero_rig LABEL classic
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/hero_rig_test.cpp
  LIBS zumro_hero_rig nlohmann_json::nlohmann_json)
target_compile_definitions(test_classic_hero_rig PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
if(TARGET make_hero_art)
  zumro_test(test_classic_hero_art LABEL classic
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/hero_art_test.cpp
    LIBS zumro_hero_rig)
  add_dependencies(test_classic_hero_art make_hero_art)
  target_compile_definitions(test_classic_hero_art PRIVATE
    ZUMRO_HERO_ART_TOOL="$<TARGET_FILE:make_hero_art>"
    ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
endif()
