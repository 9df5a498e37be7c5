find_package(nlohmann_json REQUIRED)
zumro_test(test_scripts_progress LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/progress_test.cpp
  LIBS zumro_progress nlohmann_json::nlohmann_json)
