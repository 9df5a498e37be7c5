# zumro_engine: the platform layer (window, GL canvas, text, input, files,
# clocks). Everything that touches SDL, GL or the font libraries lives here;
# rules cores link only zumro_engine_core.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZUMRO_PLATFORM REQUIRED IMPORTED_TARGET
  sdl2 epoxy freetype2 harfbuzz fribidi fontconfig)
find_library(ZUMRO_STB_LIB stb REQUIRED)

set(_engine_platform_sources
  camera2d.cpp
  canvas.cpp
  glyph_atlas.cpp
  image.cpp
  texture.cpp
  shader_material.cpp
  gl_backend.cpp
  gl_stretch.cpp
  input.cpp
  window.cpp
  haptics.cpp
  font.cpp
  node.cpp
  scene_tree.cpp
  app_loop.cpp
  files.cpp
  clock.cpp
)

add_library(zumro_engine STATIC ${_engine_platform_sources})
zumro_target(zumro_engine)
target_link_libraries(zumro_engine PUBLIC zumro_engine_core PkgConfig::ZUMRO_PLATFORM ${ZUMRO_STB_LIB})
# A development build finds its resources in the source tree; a packaged
# build (-DZUMRO_PACKAGED=ON) only beside the executable.
option(ZUMRO_PACKAGED "Build for a package: resources beside the executable only" OFF)
if(NOT ZUMRO_PACKAGED)
  target_compile_definitions(zumro_engine PRIVATE ZUMRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
