# zumro_splash_state: the title card's flow, without a screen.
# zumro_splash: the title card node that draws it (scripts/splash).
add_library(zumro_splash_state STATIC ${CMAKE_CURRENT_LIST_DIR}/splash_state.cpp)
zumro_target(zumro_splash_state)
target_link_libraries(zumro_splash_state PUBLIC zumro_engine_core)

add_library(zumro_splash STATIC ${CMAKE_CURRENT_LIST_DIR}/splash.cpp)
zumro_target(zumro_splash)
target_link_libraries(zumro_splash PUBLIC zumro_splash_state zumro_widgets PRIVATE zumro_assets zumro_sound)
