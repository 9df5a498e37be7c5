find_package(nlohmann_json REQUIRED)
zumro_fuzz(fuzz_update_answer LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_answer_fuzz.cpp
  LIBS zumro_updater nlohmann_json::nlohmann_json
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/update_answer)
