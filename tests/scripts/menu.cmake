# The menu on its own with a fake host, and the list's drag on a fake list.
zumro_test(test_scripts_menu LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/list_drag_test.cpp
  LIBS zumro_menu)

# The menu in windows of every aspect we aim at, saved for looking.
zumro_test(test_scripts_menu_render LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_render_test.cpp
  LIBS zumro_app)
target_compile_definitions(test_scripts_menu_render PRIVATE ZUMRO_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")

# The tests of this folder draw with the game's own fonts: they find them
# beside their executables, as the game does beside its own.
add_custom_target(zumro_test_scripts_fonts ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_BINARY_DIR}/fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts)
add_dependencies(zumro_test_scripts_fonts zumro_fonts)
add_dependencies(test_scripts_menu zumro_test_scripts_fonts)
add_dependencies(test_scripts_menu_render zumro_test_scripts_fonts)
