# make_shaft_textures: paints the shaft scene's textures into story3d/tex
# (seeded, byte for byte the same on every run). Run it again, and commit
# its output in the same change, after changing it:
#   cmake --build build --target make_shaft_textures
#   build/tools/make_shaft_textures --out=story3d/tex
add_executable(make_shaft_textures ${CMAKE_CURRENT_LIST_DIR}/make_shaft_textures.cpp)
zumro_target(make_shaft_textures)
find_library(ZUMRO_STB_LIB stb REQUIRED)
target_link_libraries(make_shaft_textures PRIVATE zumro_engine_core ${ZUMRO_STB_LIB})
