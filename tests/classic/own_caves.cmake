# The shipped own cave tables: the relations of every row and the replay of
# every stored solution.
zumro_test(test_classic_own_caves LABEL classic
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/own_caves_test.cpp
  LIBS zumro_cave_catalogue zumro_cave_modes)

# The committed tables are exactly what make_own_caves writes today: it runs
# into a folder of its own and every file is compared byte for byte.
if(TARGET make_own_caves)
  add_test(NAME classic_own_caves_regenerate
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:make_own_caves>
      -DTABLES=${PROJECT_SOURCE_DIR}/classic/scripts
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/own_caves_regenerate
      -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/own_caves_regenerate.cmake)
  set_tests_properties(classic_own_caves_regenerate PROPERTIES LABELS "slow;classic" TIMEOUT 600)
endif()
