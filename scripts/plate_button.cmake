# zumro_plate_button: the play modes' panel buttons, one look for all.
add_library(zumro_plate_button STATIC ${CMAKE_CURRENT_LIST_DIR}/plate_button.cpp)
zumro_target(zumro_plate_button)
target_link_libraries(zumro_plate_button PUBLIC zumro_widgets zumro_engine)
