zumro_test(test_scripts_assets LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp
  LIBS zumro_assets)
find_package(nlohmann_json REQUIRED)
target_link_libraries(test_scripts_assets PRIVATE nlohmann_json::nlohmann_json)
# The build's own resource steps are checked too.
target_compile_definitions(test_scripts_assets PRIVATE ZUMRO_TEST_BUILD_DIR="${PROJECT_BINARY_DIR}")
