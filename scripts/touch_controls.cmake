# zumro_touch_controls: the on-screen touch buttons and stick of the play
# modes (scripts/touch_controls), with their class-wide settings.
add_library(zumro_touch_controls STATIC ${CMAKE_CURRENT_LIST_DIR}/touch_controls.cpp)
zumro_target(zumro_touch_controls)
target_link_libraries(zumro_touch_controls PUBLIC zumro_widgets zumro_progress)
