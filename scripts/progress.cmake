# Progress: the saved progress and settings record and its rules. No SDL;
# the per-user data folder comes in as a path.
find_package(nlohmann_json REQUIRED)
add_library(zumro_progress STATIC ${CMAKE_CURRENT_LIST_DIR}/progress.cpp)
zumro_target(zumro_progress)
target_link_libraries(zumro_progress PUBLIC zumro_engine_core PRIVATE nlohmann_json::nlohmann_json)
