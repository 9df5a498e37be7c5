# The shell in-process with fakes, and the real program run headless.
zumro_test(test_scripts_app LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/shell_options_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/frame_watchdog_test.cpp
  LIBS zumro_app)

# The helper that runs the built program with options and reads its picture;
# every screen's test uses it.
add_library(zumro_test_run_game STATIC ${CMAKE_CURRENT_LIST_DIR}/run_game.cpp)
zumro_target(zumro_test_run_game)
target_link_libraries(zumro_test_run_game PUBLIC zumro_engine)
target_compile_definitions(zumro_test_run_game PRIVATE ZUMRO_EXE="$<TARGET_FILE:zumro>")
add_dependencies(zumro_test_run_game zumro)

zumro_test(test_scripts_shell_run LABEL scripts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_run_test.cpp
  LIBS zumro_test_run_game zumro_progress)
target_compile_definitions(test_scripts_shell_run PRIVATE ZUMRO_SOURCE_DIR_FOR_TESTS="${PROJECT_SOURCE_DIR}")
