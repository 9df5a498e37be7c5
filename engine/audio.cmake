# zumro_audio: our mixer over SDL's audio device, with Ogg Vorbis takes.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(ZUMRO_VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis)
add_library(zumro_audio STATIC
  ${CMAKE_CURRENT_LIST_DIR}/audio_ogg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mixer.cpp)
zumro_target(zumro_audio)
target_link_libraries(zumro_audio
  PUBLIC zumro_engine_core Threads::Threads
  PRIVATE SDL2::SDL2 PkgConfig::ZUMRO_VORBIS)
