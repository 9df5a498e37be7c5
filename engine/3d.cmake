# zumro_engine3d: the 3D layer (engine/3d/): meshes and their builders,
# materials, lights, cameras, particles, glTF models with skins and clips,
# the capsule mover, and the renderer that draws under the canvas.
find_package(TinyGLTF REQUIRED)
file(GLOB _engine3d_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/3d/*.cpp)
add_library(zumro_engine3d STATIC ${_engine3d_sources})
zumro_target(zumro_engine3d)
target_link_libraries(zumro_engine3d PUBLIC zumro_engine PRIVATE TinyGLTF::TinyGLTF)
