# The menu's pages inside the shell with fakes.
zumro_test(test_scripts_menu_pages LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_pages_test.cpp
  LIBS zumro_app)
add_dependencies(test_scripts_menu_pages zumro_test_scripts_fonts)

# The pages in the real program, headless, against their goldens.
zumro_test(test_scripts_pages_run LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pages_run_test.cpp
  LIBS zumro_test_run_game zumro_progress)
target_compile_definitions(test_scripts_pages_run PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
