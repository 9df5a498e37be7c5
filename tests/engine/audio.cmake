# Ogg fixtures are encoded at test time; both the mixer's and the sound
# manager's tests use them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZUMRO_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
add_library(zumro_test_ogg STATIC ${CMAKE_CURRENT_LIST_DIR}/ogg_fixture.cpp)
zumro_target(zumro_test_ogg)
target_link_libraries(zumro_test_ogg PUBLIC PkgConfig::ZUMRO_VORBISENC)

zumro_test(test_engine_mixer LABEL engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mixer_test.cpp
  LIBS zumro_audio zumro_test_ogg)
