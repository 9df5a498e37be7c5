if(ZUMRO_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZUMRO_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()

# Flags every target of the game gets. Stored solutions and the cave of the
# day depend on identical floating-point results everywhere, so no fused
# multiply-add contraction and never fast-math.
function(zumro_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off -fno-fast-math)
  if(ZUMRO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ZUMRO_FUZZ)
    # libFuzzer needs coverage from every library a fuzz target reaches.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address)
  endif()
  if(ZUMRO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${ZUMRO_SANITIZE} -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=${ZUMRO_SANITIZE})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# zumro_test(name LABEL folder SOURCES a.cpp b.cpp LIBS lib...)
function(zumro_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  zumro_target(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()

# zumro_bench(name SOURCES a.cpp LIBS lib...)
function(zumro_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  zumro_target(${name})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
