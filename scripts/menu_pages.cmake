# zumro_menu_pages: the menu's pages built in code: main, modes, settings and
# controls; the run-mode, race and garage pages with the garage's car icons.
add_library(zumro_menu_pages STATIC
  ${CMAKE_CURRENT_LIST_DIR}/menu_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/garage_page.cpp)
zumro_target(zumro_menu_pages)
target_link_libraries(zumro_menu_pages PUBLIC zumro_menu zumro_progress zumro_touch_controls zumro_updater
  zumro_run_rules zumro_race_rules)
