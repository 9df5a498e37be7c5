# zumro_sound: the sound manager (scripts/audio) and its backend on our mixer.
find_package(nlohmann_json REQUIRED)
add_library(zumro_sound STATIC
  ${CMAKE_CURRENT_LIST_DIR}/audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mixer_backend.cpp)
zumro_target(zumro_sound)
target_link_libraries(zumro_sound PUBLIC zumro_assets zumro_audio zumro_engine_core
  PRIVATE nlohmann_json::nlohmann_json)
