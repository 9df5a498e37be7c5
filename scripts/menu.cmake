# zumro_menu: the shell's menu layer (pages of rows, layout and styles, keys,
# presses, the list's own drag and glide, back steps, themes and backdrop).
add_library(zumro_menu STATIC
  ${CMAKE_CURRENT_LIST_DIR}/list_drag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_backdrop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_themes.cpp)
zumro_target(zumro_menu)
target_link_libraries(zumro_menu PUBLIC zumro_widgets zumro_sound zumro_assets zumro_run_look)
